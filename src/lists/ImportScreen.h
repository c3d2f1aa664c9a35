#pragma once

// Import List: copies a list or a lesson (with its folder of pictures and clips) from any
// folder into the kind's data sub-folder, under the name the user types. The screen stays
// open after each copy.

#include "ListTransferBase.h"
#include "platform/ui/Form.h"

class QFrame;

class ImportScreen : public SingleForm<ImportScreen>, public ListTransferBase
{
    Q_OBJECT
public:
    bool usesCharacters() const override;
    ImportScreen();
    ~ImportScreen() override;

    // FileList lists the files of the folder chosen in Dir1.
    QFrame *Shape1;
    GraphicalButton *cmdImport;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

private:
    void cmdImport_Click();
    void copyList(const QString &name) override;
    void copyLesson(const QString &name) override;
    void reportCopyError(const RuntimeError &e) override;
    void cmdback_Click() override;
    void cmdExit_Click() override;
};
