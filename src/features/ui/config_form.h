#pragma once

#include "shell/ui/side_form.h"

#include <functional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;

namespace vodash {

class WrapButton;

// The configuration form: one page at a time, each a short list of items with their labels and
// controls. Page 1 the recorder, 2 the fuel consumption calculator, 3 the software level
// sensor, 4 one channel's optimal range, 5 the gas level sensor.
class ConfigForm final : public SideForm {
    Q_OBJECT
public:
    static constexpr int kNumber = 4;
    enum Page : int {
        PageLog = 1,
        PageFuel = 2,
        PageSoftwareLevel = 3,
        PageOptimal = 4,
        PageGasLevel = 5
    };

    ConfigForm(Program& program, QWidget* mainWindow);
    ~ConfigForm() override;
    // Shows a page (channel: the optimal range's channel on page 4). Shown on another page, the
    // form closes first.
    void open(int page, int channel = 0);
    int page() const { return m_page; }
    int channel() const { return m_channel; }
    // A configuration answer was stored / a general-data answer decoded: the page shown follows.
    void Config_Changed();
    void General_Decoded();
    // Stage 18: the optimal range's bar drawn with the channel's value now.
    void OMR_DrawBar();

    // The page's controls by their tags, and its labels by item.
    QDoubleSpinBox* spin(int tag) const;
    QAbstractButton* button(int tag) const;
    QRadioButton* radio(int tag) const;
    QCheckBox* switchControl() const { return m_switch; }
    QLabel* label(int item) const;
    QWidget* rangeBar() const { return m_bar; }
    // The refusal of a typed value shown in the form; empty while none is shown.
    QString refusalText() const;
    QLabel* refusalLabel() const { return m_refusal; }

signals:
    // The gas level's unit changed: the boxes' captions follow.
    void gasLevelCaptions();
    // The optimal-mode page closed: the optimal-mode list shows the ranges now.
    void optimalClosed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    struct Item;
    Item& addItem();
    QLabel* addLabel(Item& item, const QString& text, Qt::Alignment align = Qt::AlignHCenter);
    QDoubleSpinBox* addSpin(Item& item, int tag, double min, double max, double step, int decimals,
                            double value);
    WrapButton* addButton(Item& item, int tag, const QString& caption);
    void clearPage();
    void layoutPage();
    void decorate();
    QString text(const char* key) const;
    void buildLog();
    void buildFuel();
    void buildSoftwareLevel();
    void buildOptimal();
    void buildGasLevel();
    void logLabel();
    void FCC_Refresh();
    void SWL_Refresh();
    void OMR_Limits();
    void spinChanged(int tag, double value);
    void refused(const QString& range);
    void buttonClicked(int tag);

    int m_page = PageLog;
    int m_channel = 0;
    bool m_filling = false;
    std::vector<std::unique_ptr<Item>> m_items;
    std::vector<QDoubleSpinBox*> m_spins;
    std::vector<WrapButton*> m_buttons;
    std::vector<QRadioButton*> m_radios;
    QCheckBox* m_switch = nullptr;
    QWidget* m_bar = nullptr;
    QLabel* m_refusal = nullptr;
};

} // namespace vodash
