#include "display/marker_dropper.h"

namespace vodash {

MarkerDropper::MarkerDropper(MarkerTarget& oscilloscopes) {
    m_targets.push_back({&oscilloscopes, nullptr, true});
}

MarkerDropper::~MarkerDropper() = default;

void MarkerDropper::addRecorder(MarkerTarget& recorder, QObject& owner) {
    m_targets.push_back({&recorder, QPointer<QObject>(&owner), false});
    emit changed();
}

std::vector<MarkerTarget*> MarkerDropper::live() const {
    std::vector<MarkerTarget*> out;
    for (const Joined& j : m_targets)
        if ((j.always || j.owner) && j.target->markerRecording())
            out.push_back(j.target);
    return out;
}

bool MarkerDropper::recording() const {
    return !live().empty();
}

bool MarkerDropper::drop(const QString& note, QString* why, std::vector<Pending>* dropped) {
    bool any = false;
    bool tried = false;
    QString reason;
    for (const Joined& j : m_targets) {
        if (!(j.always || j.owner) || !j.target->markerRecording())
            continue;
        tried = true;
        QString w;
        if (const auto number = j.target->markSample(note, &w)) {
            any = true;
            if (dropped)
                dropped->push_back({j.target, j.owner, j.always, *number});
        } else if (reason.isEmpty()) {
            reason = w;
        }
    }
    if (why)
        *why = !tried ? QString() : any ? QString() : reason;
    return any;
}

bool MarkerDropper::dropMarker(const QString& note, QString* why) {
    return drop(note, why, nullptr);
}

bool MarkerDropper::dropForNote(QString* why) {
    std::vector<Pending> dropped;
    const bool ok = drop(QString(), why, &dropped);
    m_pending = std::move(dropped);
    return ok;
}

bool MarkerDropper::noteLast(const QString& note, QString* why) {
    bool all = true;
    for (const Pending& p : m_pending) {
        if (!(p.always || p.owner))
            continue;
        QString w;
        if (!p.target->noteMarker(p.number, note, &w)) {
            all = false;
            if (why && why->isEmpty())
                *why = w;
        }
    }
    m_pending.clear();
    return all;
}

void MarkerDropper::recordingChanged() {
    emit changed();
}

} // namespace vodash
