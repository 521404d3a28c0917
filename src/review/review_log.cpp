#include "review/review_log.h"

Q_LOGGING_CATEGORY(lcReview, "vodash.review", QtWarningMsg)
