/*
 * Keeps at most one character-properties dialog open at a time, through a guarded pointer that
 * showSheet fills on first use and reuses while the dialog lives. The constructor reads the
 * current AgentSettings into a checkbox and slider form, showing fractions as whole percentages.
 * accept() turns the widgets back into AgentSettings and hands them to AgentEngine before closing.
 * It then tests whether the program folder can be written and, if not, tells the user once per run
 * that the choices will not be kept.
 */
#include "PropertySheet.h"

#include "AgentEngine.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {
// QPointer becomes null when the sheet is destroyed, so the next showSheet builds a fresh one.
QPointer<PropertySheet> g_sheet;

QSlider *slider(int min, int max, int value)
{
    auto *s = new QSlider(Qt::Horizontal);
    s->setRange(min, max);
    s->setValue(value);
    s->setMinimumWidth(200);
    return s;
}
} // namespace

PropertySheet *PropertySheet::current()
{
    return g_sheet;
}

PropertySheet *PropertySheet::showSheet(QWidget *parent)
{
    // A parent is used only when the sheet is created; later calls just bring the existing one
    // forward.
    if (!g_sheet)
        g_sheet = new PropertySheet(parent);
    g_sheet->show();
    g_sheet->raise();
    g_sheet->activateWindow();
    return g_sheet;
}

PropertySheet::PropertySheet(QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Character Properties"));
    const AgentSettings &s = AgentEngine::settings();
    m_speech = new QCheckBox(QStringLiteral("The characters speak aloud"));
    m_speech->setChecked(s.speech);
    // Settings hold fractions and sliders hold percentages: a volume of 0.8 shows as 80, and speed
    // runs from 0.5 to 2.0.
    m_volume = slider(0, 100, qRound(s.volume * 100));
    m_speed = slider(50, 200, qRound(s.speed * 100));
    m_balloon = new QCheckBox(QStringLiteral("Show the words in a balloon"));
    m_balloon->setChecked(s.balloon);

    auto *form = new QFormLayout;
    form->addRow(m_speech);
    form->addRow(QStringLiteral("Volume:"), m_volume);
    form->addRow(QStringLiteral("Speaking speed:"), m_speed);
    form->addRow(m_balloon);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &PropertySheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PropertySheet::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(m_speech, &QCheckBox::toggled, m_volume, &QWidget::setEnabled);
    // toggled fires only on changes, so the initial enabled state must be set here.
    m_volume->setEnabled(s.speech);
}

void PropertySheet::accept()
{
    AgentSettings s;
    s.speech = m_speech->isChecked();
    s.volume = m_volume->value() / 100.0;
    s.speed = m_speed->value() / 100.0;
    s.balloon = m_balloon->isChecked();
    AgentEngine::setSettings(s);
    // The choices are kept in the program folder. Where that folder may not be written (an
    // installation a pupil cannot change) they last for this run only: said once per run.
    static bool told = false;
    // The probe's file, if it is created, is removed when the probe goes out of scope; the
    // settings are already applied either way.
    QTemporaryFile probe(AppPaths::programFolder() + QStringLiteral("/.quorbel-XXXXXX"));
    if (!told && !probe.open()) {
        told = true;
        Dialogs::instance().MsgBox(
            QStringLiteral("These character properties will be used until the game is closed. "
                           "They cannot be kept for next time, because the program folder "
                           "cannot be written to."),
            vbOKOnly | vbInformation);
    }
    QDialog::accept();
}
