#pragma once

// Export: copies a list or a lesson (with its folder of pictures and clips) of the kind's
// data sub-folder into any folder, under the name the user types. The target folder's files
// are listed beside it and show the new file after each copy; the screen stays open.

#include "ListTransferBase.h"
#include "platform/ui/Form.h"

#include <functional>

class ExportScreen : public SingleForm<ExportScreen>, public ListTransferBase
{
    Q_OBJECT
public:
    bool usesCharacters() const override;
    ExportScreen();
    ~ExportScreen() override;

    // FileList lists the kind's lists; File1 the files of the folder chosen in Dir1.
    QLabel *Label1;
    FileBox *File1;
    GraphicalButton *cmdExport;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    // This screen's error box: the standard error text up to its line break, then the
    // apology, ending as given. OK only: an error here never ends the program.
    static QString errorText(const RuntimeError &e, const QString &apology);

private:
    void cmdExport_Click();
    void copyList(const QString &name) override;
    void copyLesson(const QString &name) override;
    void reportCopyError(const RuntimeError &e) override;
    void cmdback_Click() override;
    void cmdExit_Click() override;
    // Runs Back's or Main Menu's work, reporting an error in the OK box.
    void leave(const std::function<void()> &show);
};
