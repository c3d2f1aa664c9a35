#pragma once

// The maintenance hub: where a teacher adds, edits, deletes, exports and imports spelling
// lists, quizzes, math lists and lessons. During a guided demo its activation has Genie
// point at the kind's Add button and opens that kind's creating screen.

#include "platform/ui/Form.h"

#include <QString>
#include <array>

class GraphicalButton;
class QLabel;

class MaintenanceHub : public SingleForm<MaintenanceHub>
{
    Q_OBJECT
public:
    bool usesCharacters() const override;
    MaintenanceHub();
    ~MaintenanceHub() override;

    QLabel *lblTitle;
    // Column headings Add, Edit, Delete, Export, Import, and the row labels of the kinds.
    std::array<QLabel *, 5> lblColumn;
    std::array<QLabel *, 4> lblRow;

    GraphicalButton *cmdNewSpell;
    GraphicalButton *cmdEditSpell;
    GraphicalButton *cdmDeleteSpell;
    GraphicalButton *cmdExportSpell;
    GraphicalButton *cmdImportSpell;
    GraphicalButton *cmdAddQuiz;
    GraphicalButton *cmdEditQuiz;
    GraphicalButton *cmdDeleteQuiz;
    GraphicalButton *cmdExportQuiz;
    GraphicalButton *cmdImportQuiz;
    GraphicalButton *cmdMath;
    GraphicalButton *cmdMathEdit;
    GraphicalButton *cmdMathDel;
    GraphicalButton *cmdExpMath;
    GraphicalButton *cmdImpMath;
    GraphicalButton *cmdAddLesson;
    GraphicalButton *cmdEditLesson;
    GraphicalButton *cmdDeleteLesson;
    GraphicalButton *cmdExportLesson;
    GraphicalButton *cmdImportLesson;
    GraphicalButton *cmdHelp;
    GraphicalButton *cmdMenu;

    // The column of a kind button.
    enum Action { Add, Edit, Delete, Export, Import };
    // The button of a kind (0 Spell, 1 Quiz, 2 Math, 3 Lesson, as the kinds table) and action.
    GraphicalButton *button(int kind, Action action) const;
    // Every one of the 22 buttons.
    QList<GraphicalButton *> buttons() const;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    static QString helpTopic() { return QStringLiteral("Adding, Editing and Deleting Lists.htm"); }
    // The designed size of the hub, in twips.
    static QSize designedSize() { return QSize(12600, 8700); }

private:
    void kindClicked(int kind, Action action);
    void cmdHelp_Click();
    void cmdMenu_Click();
    void DemoStep();
    // Genie's part of the demo step; false when the program ended or the hub went away.
    bool PointAtAddButton(int kind);

    std::array<std::array<GraphicalButton *, 5>, 4> m_grid{};
    bool m_demoStepRunning = false;
};
