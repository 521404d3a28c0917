#pragma once

#include "shell/ui/step_bar.h"

#include <QFrame>
#include <QString>

class QLabel;

class QToolButton;

namespace vodash {

class LinkLifecycle;
class Program;
enum class LinkState;

// The window's header bar: the exchange bar, the title, the link's state and the five buttons
// (Connect, Settings, Minimise, Maximise, Close). It paints its pictures in the style's accent,
// keeps the link's state readable on the style's background and speaks the language chosen;
// what the buttons do is the window's.
class WindowHeader final : public QFrame {
    Q_OBJECT
public:
    WindowHeader(Program& program, QWidget* parent);
    ~WindowHeader() override;

    // Follows the link: its state with the reason, whether Connect may be pressed, the
    // exchange bar.
    void attachLink(LinkLifecycle& link);

    // The Maximise button's picture: "restore" while the window is maximised.
    void setMaxLook(bool maximised);
    bool maxLook() const { return m_maximisedLook; }
    // The pictures in the style's accent and the tooltips' colours; the link's state in a
    // colour readable on the style's background.
    void applyStyle();
    // The buttons' tooltips and the link's state in the language chosen.
    void applyTexts();

    // The header's controls, named as the window has them.
    StepBar* const ProgressBar_Connect;
    QLabel* const Label_Header;
    QLabel* const Label_Link;
    QToolButton* const Button_Connect;
    QToolButton* const Button_Settings;
    QToolButton* const Button_Min;
    QToolButton* const Button_Max;
    QToolButton* const Button_Close;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showLinkState(LinkState state, const QString& reason);
    void elideLinkText();

    Program& m_program;
    LinkLifecycle* m_link = nullptr;
    QString m_linkText;
    bool m_maximisedLook = false;
};

} // namespace vodash
