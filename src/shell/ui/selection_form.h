#pragma once

#include "settings/colors.h"
#include "shell/ui/side_form.h"

#include <QList>
#include <QPointer>

#include <functional>

class QButtonGroup;
class QLineEdit;
class QListWidgetItem;

namespace vodash {

// The selection list: the user picks one value for the form that opened it. Its kind says how
// the entries show: radio buttons (a choice counts when a button becomes the selected one), a
// plain list (the style list's entries with check marks that toggle), or a list of colours,
// each with a swatch beside its name.
class SelectionForm final : public SideForm {
    Q_OBJECT
public:
    enum class Control { Radio, List, Colors };
    static constexpr int kNumber = 7;
    // The colour list's sizing counts each colour this high.
    static constexpr int kColorRowHeight = 19;

    // The kinds and how they show; a kind not listed shows radio buttons.
    static Control controlOf(int kind);
    // Kinds whose entries show sorted (a choice still names the entry by its given position).
    static bool sortedKind(int kind);
    // Kinds whose entries carry check marks that a click toggles.
    static bool checkKind(int kind);
    // Kinds whose list closes shortly after a choice.
    static bool closesAfterChoice(int kind);

    using Commit = std::function<void(int kind, int index)>;

    SelectionForm(Program& program, QWidget* mainWindow);
    // Shows the entries of a kind with one of them selected (-1: none); a list of another kind
    // that is open closes first. A choice calls commit with the entry's position in entries.
    // checks: the entries' first check marks (check kinds). Colour kinds take colour names.
    // The named colours, `current` selected; `chosen` gets the colour picked and its name (the
    // list then closes, as every colour list does).
    void openColors(int kind, const QString& header, Argb current,
                    std::function<void(Argb, const QString&)> chosen);
    void openList(int kind, const QString& header, const QStringList& entries, int current,
                  Commit commit, const QList<bool>& checks = {});
    // Below the entries of the list just opened, a box to type a value that is not among them
    // (a port's path); Enter hands it on and the list closes as after a choice.
    void offerTyped(const QString& placeholder, std::function<void(const QString&)> typed);
    QLineEdit* typedBox() const;
    int kind() const { return m_kind; }
    Control control() const { return controlOf(m_kind); }
    // The radio buttons of a radio kind (ids: the entries' positions).
    QButtonGroup* buttons() const { return m_group; }
    // The list row that shows entry index (-1: none); the entry that a row shows.
    int rowOf(int index) const;
    int entryOf(int row) const;
    // The check mark of an entry (check kinds).
    bool checked(int index) const;
    // Sizes the form again by its kind's rule (after the program font changed).
    void Sel_Fit();
    // Gives the entries the program font again.
    void applyFont();

protected:
    void afterFit() override;

private:
    void fill(const QStringList& entries, int current, const QList<bool>& checks);
    void fitRadio();
    void fitColors();
    void choose(QListWidgetItem* item);
    void committed();

    int m_kind = 0;
    bool m_filling = false;
    bool m_showCurrent = false; // the current entry is scrolled into view once the form is fitted
    QButtonGroup* m_group;
    Commit m_commit;
    QPointer<QLineEdit> m_typed; // the typing box of the list open now, if it has one
};

} // namespace vodash
