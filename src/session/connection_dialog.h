#pragma once

#include "core/scheduler.h"
#include "transport/bluetooth.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace vodash {

class LinkLifecycle;
class Program;

// The connection dialog's rules: its rows and their texts, the switches, the port and device
// choices (through the selection list), the search for devices and their pairing. The form
// paints the rows and forwards clicks.
class ConnectionDialog final : public QObject {
    Q_OBJECT
public:
    enum Row { RowAuto = 0, RowBackground, RowPort, RowBluetooth, RowScan, FirstDeviceRow };
    enum Accessory { NoAccessory, MoreAccessory, CheckAccessory };
    struct Item {
        QString caption;
        QString detail;
        Accessory accessory = MoreAccessory;
        bool visible = true;
        QString address; // device rows
    };
    // Selection-list kinds the dialog opens.
    static constexpr int kSerialPorts = 10;
    static constexpr int kPairedDevices = 11;
    static constexpr int kDiscoverySeconds = 20;

    ConnectionDialog(Program& program, LinkLifecycle& link);
    ~ConnectionDialog() override;

    void FormShow();
    void FormClose();
    bool isOpen() const { return m_open; }
    const std::vector<Item>& items() const { return m_items; }
    QString header() const;
    // The rows that count for the form's height: all, or three without Bluetooth.
    int fittedRowCount() const;

    void ListBoxItemClick(int row);
    void BT_Discovery_Start(); // event stage 9
    bool busy() const { return m_busy; }

    // The selection list of a kind: its entries, the entry chosen now (-1: none), and a choice.
    QStringList Sel_Entries(int kind) const;
    int Sel_Current(int kind) const;
    void Sel_Commit(int kind, int index);
    // A serial port typed by its path instead of chosen from the list.
    void Sel_Typed(const QString& port);

signals:
    void changed();
    // Rows came or went: the form fits itself to its list again.
    void fitRequested();
    void selectionRequested(int kind);
    void closeRequested();

private:
    void refresh();
    void setSwitch(Row row, bool on);
    void removeDevices();
    void discoveryTick();
    void discoveryList();
    void discoveryEnd();
    void discoveryLimitReached();
    void BT_Pair(int row);
    void pairingTick();
    void BT_Status(bool busy, const QString& text);
    void devicePaired(const PairedDevice& device);
    QString text(const char* key) const;
    // The serial ports to choose from, each with its name and its line in the list: what its
    // adapter calls itself, and the chosen port even while it is unplugged.
    struct PortChoice {
        QString name;
        QString shown;
    };
    QList<PortChoice> portChoices() const;
    void choosePort(const QString& port);

    Program& m_program;
    LinkLifecycle& m_link;
    std::vector<Item> m_items;
    bool m_open = false;
    bool m_filling = false;
    bool m_busy = false;
    std::unique_ptr<Timer> m_discoveryTimer;
    int m_discoveryTag = 0;
    std::unique_ptr<Timer> m_discoveryLimit; // ends a search the system would let run on
    std::unique_ptr<Timer> m_pairingTimer;
    int m_pairingTag = 0;
    QString m_pairingAddress;
    QStringList m_shown; // addresses listed or paired, each listed once
    bool m_discovering = false;
};

} // namespace vodash
