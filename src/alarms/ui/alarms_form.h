#pragma once

#include "alarms/alarm_definitions.h"
#include "shell/ui/side_form.h"

#include <optional>

class QLabel;
class QLineEdit;

namespace vodash {

class AlarmService;

// The alarms form (settings menu → Alarms). Its first page: the alarm list, "Acknowledge all",
// the sound, the ready-made suggestions (one tap turns one on or off) and one row per channel
// with what its alarm is set to. A channel's row opens its page: the low and high limits and
// the hysteresis in the channel's units and decimals, the delay in seconds, on or off, only on
// gas, remove. A typed value is taken when it is committed (Enter or leaving the field); a
// value the alarm cannot take is refused with the reason and the values allowed, and the field
// goes back to what stays stored.
class AlarmsForm final : public SideForm {
    Q_OBJECT
public:
    static constexpr int kNumber = 12;
    enum class Page { Menu, List, Channel };
    // The first page's rows; the channels follow from RowFirstChannel (channel 1).
    enum MenuRow : int {
        RowList,
        RowAcknowledgeAll,
        RowSound,
        RowFirstSuggestion,
        RowFirstChannel = RowFirstSuggestion + 4,
    };
    // A channel's page.
    enum ChannelRow : int {
        RowBack,
        RowLow,
        RowHigh,
        RowDelay,
        RowHysteresis,
        RowEnabled,
        RowOnlyOnGas,
        RowRemove,
        ChannelRowCount
    };
    // The alarm list's page: Back, "Acknowledge all", then "Current alarms" with one row per
    // alarm (a tap acknowledges it), then "Last changes", newest first.
    enum ListRow : int { ListBack, ListAcknowledgeAll, ListCurrent, ListFirstAlarm };

    AlarmsForm(Program& program, AlarmService& alarms, QWidget* mainWindow);
    ~AlarmsForm() override;

    // header: the settings menu's caption of its Alarms row.
    void open(const QString& header);
    void openChannel(int channel);
    void openList();
    Page page() const { return m_page; }
    int channel() const { return m_channel; }

    // The field of a channel's page (RowLow, RowHigh, RowDelay, RowHysteresis).
    QLineEdit* field(int row) const;
    // The refusal shown under the header; empty while none is shown.
    QString refusalText() const;
    // A row's caption and detail, as shown.
    QString caption(int row) const;
    QString detail(int row) const;

private:
    void showMenu();
    void showList();
    void showChannel();
    void refresh();
    void clicked(int row);
    void commit(int row);
    void fillFields();
    void refuse(const QString& text);
    void clearRefusal();
    void changed();
    void toggleSuggestion(int index);
    QString text(const char* key) const;
    QString summary(const AlarmDefinition& d) const;
    // The stored definition of the channel shown, or a new one with the defaults.
    AlarmDefinition edited() const;
    void finishFit(int rows, int minWidth = 0);

    AlarmService& m_alarms;
    Page m_page = Page::Menu;
    int m_channel = 0;
    bool m_filling = false;
    QLabel* m_refusal = nullptr;
    std::vector<QLineEdit*> m_fields; // by ChannelRow
};

} // namespace vodash
