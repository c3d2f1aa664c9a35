/*
 * Builds the two messages the section preview shows, finds the rows to play, and drives the
 * preview in a fixed order: an optional click sound, the screen's check, its save, the scan of the
 * selection, then the lesson player. The check and the save come before anything is measured, and
 * either one failing ends the preview silently, since each screen shows its own message. The
 * lesson name and path go into the shared Common fields before the player is shown, because the
 * player reads them when it loads.
 */
#include "SectionPreview.h"

#include "LessonFile.h"
#include "LessonPlayer.h"
#include "LessonRowList.h"
#include "core/Common.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/RuntimeError.h"

QString SectionPreview::secondBlockMessage(int startLine, int endLine)
{
    return QStringLiteral("You can only preview a continuous section of the lesson. The preview "
                          "will show rows ") +
           QString::number(startLine) + QStringLiteral(" to ") + QString::number(endLine) +
           QStringLiteral(" but will not show the selected rows after this section.");
}

QString SectionPreview::noSelectionMessage()
{
    return QStringLiteral("Please select a section of the lesson to preview by clicking on the "
                          "first line you want to preview, holding the shift key down and then "
                          "clicking on the last line you want to preview. Then click the Preview "
                          "Section button again");
}

SectionPreview::Range SectionPreview::scan(const QList<int> &selected, int rowCount)
{
    Range r;
    // The selected list is only asked whether it contains a position, so its order and any repeats
    // make no difference. For example, {2,3,5} with six rows starts at 2, ends at 3 when row 4 is
    // unselected, and stops at 5 with secondBlock set.
    for (int p = 1; p <= rowCount; ++p) {
        if (selected.contains(p)) {
            if (r.startLine == 0) {
                r.startLine = p;
            } else if (r.endLine != 0) {
                r.secondBlock = true;
                break;
            }
        } else if (r.startLine != 0 && r.endLine == 0) {
            r.endLine = p - 1;
        }
    }
    // A run still open here reached the last row: {4,5} in five rows gives 4 to 5.
    if (r.startLine != 0 && r.endLine == 0)
        r.endLine = rowCount;
    return r;
}

void SectionPreview::Run(const Screen &screen)
{
    // 1.
    if (screen.click)
        Common::PlayClick();
    // 2.
    if (!screen.check())
        return;
    // 3. The player reads the lesson from its file: a lesson that was not written this time
    // would play another lesson's rows (or none) under these row numbers.
    if (!screen.save() || Program::isEnding())
        return;
    // 4. - 6.
    const Range range = scan(screen.lvw->selectedRows(), screen.lvw->rowCount());
    // The extra block is only reported: the preview still goes on with the first block.
    if (range.secondBlock)
        Dialogs::instance().MsgBox(secondBlockMessage(range.startLine, range.endLine));
    // An empty selection leaves startLine at 0, and nothing is played.
    if (range.startLine == 0) {
        Dialogs::instance().MsgBox(noSelectionMessage());
        return;
    }
    // 7. The player reads the lesson when it loads, so the shared path comes first.
    const QString name = screen.lessonName();
    Common::strListName = name;
    Common::strListPath = LessonFile::lessonFilePath(Common::strDataPath, name);
    // A RuntimeError raised while the player loads or shows is turned into a message box rather
    // than passed to the caller.
    try {
        LessonPlayer &player = LessonPlayer::instance();
        player.startLine = static_cast<qint16>(range.startLine);
        player.endLine = static_cast<qint16>(range.endLine);
        player.boolPreview = true;
        player.Show();
    } catch (const RuntimeError &e) {
        Dialogs::instance().MsgBox(QStringLiteral("The preview could not be started. ") +
                                   e.description());
    }
}
