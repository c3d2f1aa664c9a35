#include "ListChooser.h"

#include "PlayLook.h"
#include "core/CharacterPlace.h"
#include "core/Common.h"
#include "core/RegistryValues.h"
#include "lessons/ClosingQuiz.h"
#include "lessons/LessonPlayer.h"
#include "lists/ListKinds.h"
#include "menu/MainMenu.h"
#include "platform/browser/BrowserWindow.h"
#include "platform/files/FileOps.h"
#include "platform/files/PathResolver.h"
#include "platform/files/TextFile.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/DefaultButton.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Waits.h"
#include "play/GameScreen.h"
#include "play/PlayerNamesScreen.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

namespace {

QLabel *makeLabel(QWidget *parent, const QString &text, double points, const QColor &colour)
{
    auto *l = new QLabel(text, parent);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(points);
    l->setFont(f);
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

GraphicalButton *makeButton(QWidget *parent, const QString &caption, const QString &family,
                            double points)
{
    auto *b = new GraphicalButton(caption, parent);
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(true);
    b->setFont(f);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// The 8-bit name the registry takes.
QByteArray keyBytes(const QString &key)
{
    QString bad;
    if (!TextFile::canEncode(key, &bad))
        throw RuntimeError(RuntimeError::InvalidProcedureCall,
                           TextFile::cannotEncodeDescription(bad));
    return TextFile::encode(key);
}

// Query value, set value, create sub-key, enumerate sub-keys, notify, create link.
constexpr REGSAM kWriteAccess = 0x3F;

} // namespace

ListChooser::ListChooser()
    : SingleForm(designedSize(), ChooserKind::isPicker(Common::strGameKind) ? Placement::Centered
                                                                            : Placement::FullScreen)
{
    setCaption(QStringLiteral("Choose a List"));
    PlayLook::paintForm(this);

    Label1 = makeLabel(this, designedHeading(), 24, PlayLook::kCaption);
    Label1->setWordWrap(true);
    lblmsg = makeLabel(this, QString(), 21.75, PlayLook::kCaption);
    lblmsg->setWordWrap(true);
    lblmsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Shape1 = new QFrame(this);
    Shape1->setAutoFillBackground(true);
    {
        QPalette p = Shape1->palette();
        p.setColor(QPalette::Window, QColor(0x80, 0x40, 0x40)); // &H00404080&
        Shape1->setPalette(p);
    }

    File2 = new QListWidget(this);
    File2->setSelectionMode(QAbstractItemView::SingleSelection);
    File2->setUniformItemSizes(true); // thousands of names stay quick to lay out
    File2->setTextElideMode(Qt::ElideRight);
    {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(12);
        File2->setFont(f);
        QPalette p = File2->palette();
        p.setColor(QPalette::Base, Qt::black);
        p.setColor(QPalette::Text, Qt::white);
        File2->setPalette(p);
    }

    cmdDemo = makeButton(this, QStringLiteral("Demo of how to Make a List"),
                         QStringLiteral("Times New Roman"), 9);
    cmdDemo->hide();
    cmdHelp = makeButton(this, QStringLiteral("&Help !"), QStringLiteral("Times New Roman"), 12);
    cmdMenu = makeButton(this, QStringLiteral("&Main Menu"), QStringLiteral("Times New Roman"), 12);
    cmdBack = makeButton(this, QStringLiteral("&Back"), QStringLiteral("Times New Roman"), 12);
    cmdCancel = makeButton(this, QStringLiteral("&Cancel"), QStringLiteral("Arial"), 12);
    cmdCancel->hide();
    cmdNext = makeButton(this, QStringLiteral("&Next"), QStringLiteral("Times New Roman"), 12);

    lblLessonLink = makeLabel(this, QStringLiteral("Download Lessons"), 12, PlayLook::kCaption);
    lblLessonLink->hide();
    Label2 = makeLabel(this, lessonDownloadAddress(), 15.75, Qt::white);
    {
        QFont f = Label2->font();
        f.setUnderline(true);
        Label2->setFont(f);
    }
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->installEventFilter(this);
    Label2->hide();

    // Labels and buttons keep their size, height and font on any screen and only their Left
    // follows the screen's width; the list and its frame scale fully.
    using R = FormScaler::Rule;
    scaler().add(Label1, QRect(840, 480, 5175, 1095), R::KeepAllButLeft);
    scaler().add(lblmsg, QRect(1440, 2400, 4695, 2415), R::KeepAllButLeft);
    scaler().add(Shape1, QRect(7440, 480, 3495, 7575), R::ScaleAll);
    scaler().add(File2, QRect(7560, 600, 3255, 7215), R::ScaleAll);
    scaler().add(cmdDemo, QRect(120, 6240, 1575, 495), R::KeepAllButLeft);
    scaler().add(cmdHelp, QRect(1800, 6240, 1215, 495), R::KeepAllButLeft);
    scaler().add(cmdMenu, QRect(3120, 6240, 1455, 495), R::KeepAllButLeft);
    scaler().add(cmdBack, QRect(4680, 6240, 1215, 495), R::KeepAllButLeft);
    scaler().add(cmdCancel, QRect(4680, 6240, 1215, 495), R::KeepAllButLeft);
    scaler().add(cmdNext, QRect(6000, 6240, 1215, 495), R::KeepAllButLeft);
    scaler().add(lblLessonLink, QRect(840, 7440, 2895, 255), R::KeepAllButLeft);
    scaler().add(Label2, QRect(840, 7800, 6135, 375), R::KeepAllButLeft);
    Shape1->lower();

    setTabOrder(File2, cmdNext);
    setTabOrder(cmdNext, cmdBack);
    setTabOrder(cmdBack, cmdCancel);
    setTabOrder(cmdCancel, cmdMenu);
    setTabOrder(cmdMenu, cmdHelp);
    setTabOrder(cmdHelp, cmdDemo);

    onClick(cmdNext, [this] { cmdNext_Click(); });
    onClick(cmdBack, [this] { cmdBack_Click(); });
    onClick(cmdMenu, [this] { cmdMenu_Click(); });
    onClick(cmdCancel, [this] { cmdCancel_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
    onClick(cmdDemo, [this] { cmdDemo_Click(); });
    connect(File2, &QListWidget::itemSelectionChanged, this,
            [this] { guarded([this] { File2_Click(); }); });
    connect(File2, &QListWidget::itemDoubleClicked, this,
            [this] { guarded([this] { File2_DblClick(); }); });
}

ListChooser::~ListChooser() = default;

Agent *ListChooser::Agent1()
{
    if (!m_agent)
        m_agent = Agent::create(this);
    return m_agent;
}

QStringList ListChooser::fileNames() const
{
    QStringList out;
    out.reserve(File2->count());
    for (int i = 0; i < File2->count(); ++i)
        out << File2->item(i)->text();
    return out;
}

QPoint ListChooser::listPointOnStage() const
{
    return File2->mapTo(File2->window(), QPoint(0, 0));
}

QString ListChooser::selectedName() const
{
    const auto selected = File2->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void ListChooser::Form_Load()
{
    GraphicalButton::putGameFace({cmdDemo, cmdHelp, cmdMenu, cmdBack, cmdCancel, cmdNext});
    if (ChooserKind::isPicker(Common::strGameKind)) {
        // Centred at its designed size over the lesson editor (the placement chosen when
        // the screen was made).
        cmdBack->hide();
        cmdMenu->hide();
        cmdCancel->show();
    }
}

void ListChooser::keyPressEvent(QKeyEvent *event)
{
    // The demo button is the screen's default button.
    if (!DefaultButton::press(event, this, cmdDemo))
        Form::keyPressEvent(event);
}

bool ListChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        guarded([this] { Label2_Click(); });
        return true;
    }
    return Form::eventFilter(watched, event);
}

void ListChooser::listFolder(const ChooserKind &kind)
{
    File2->clear();
    if (kind.folder.isEmpty()) {
        m_path.clear();
        return;
    }
    m_path = Common::strDataPath + QLatin1Char('\\') + kind.folder;
    // A missing folder raises 76 here, before anything is listed: the list stays empty.
    // A name with a separator, a control character or bytes that are not text cannot be
    // opened through a stored path, so it is not offered (and is named in a box once).
    const QStringList names = ListKinds::usableNames(m_path);
    File2->setUpdatesEnabled(false);
    File2->addItems(names);
    File2->setUpdatesEnabled(true);
    File2->clearSelection();
}

void ListChooser::lessonLayout()
{
    // Back goes; Help moves to where Main Menu was, and Main Menu closes up to Next.
    cmdBack->hide();
    QRect help = scaler().designedRect(cmdHelp);
    QRect menu = scaler().designedRect(cmdMenu);
    const int back = scaler().designedRect(cmdBack).left();
    const int next = scaler().designedRect(cmdNext).left();
    help.moveLeft(menu.left());
    menu.moveLeft(next - back + help.left());
    scaler().setDesignedRect(cmdHelp, help);
    scaler().setDesignedRect(cmdMenu, menu);
    cmdNext->setText(QStringLiteral("OK"));
    Label2->show();
    lblLessonLink->show();
}

bool ListChooser::introductionGivenBefore(const QString &record)
{
    // An error while reading the record counts as the introduction having been given.
    bool given = false;
    try {
        if (GetMachineValue(ChooserKind::registryKey(), record) == QLatin1String("Y"))
            given = true;
        else
            SetMachineValue(ChooserKind::registryKey(), record, QStringLiteral("Y"), REG_SZ);
    } catch (const RuntimeError &e) {
        Dialogs::StandardError(e.number(), e.description());
        given = true;
    }
    return given;
}

void ListChooser::Form_Activate()
{
    // The introduction waits inside this activation; another activation meanwhile (a
    // screen in front of the chooser going away) must not start a second one.
    if (m_activating)
        return;
    m_activating = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_activating};

    const ChooserKind kind = ChooserKind::of(Common::strGameKind);

    // 1.
    lblmsg->clear();

    // 2. The kind's folder and heading, and for lessons their layout.
    if (!statement([&] { listFolder(kind); }))
        return;
    if (!kind.heading.isEmpty())
        Label1->setText(kind.heading);
    if (kind.lessonLayout)
        lessonLayout();

    // 3. First-visit records: written before the introduction is given.
    bool spellFirst = false;
    bool quizFirst = false;
    if (kind.target != ChooserKind::Target::Picker && !kind.record.isEmpty()) {
        cmdDemo->show();
        const bool given = introductionGivenBefore(kind.record);
        if (Program::isEnding())
            return;
        if (kind.demoFlag == ChooserKind::DemoFlag::Spell)
            spellFirst = !given;
        else
            quizFirst = !given;
    }

    // 4.
    if (!ChooserKind::introductionRuns(kind.target == ChooserKind::Target::Picker, spellFirst,
                                       quizFirst, fileNames()))
        return;
    runIntroduction(kind);
}

void ListChooser::enableButtons(bool on)
{
    for (GraphicalButton *b : {cmdNext, cmdHelp, cmdMenu, cmdBack, cmdDemo})
        b->setEnabled(on);
}

void ListChooser::runIntroduction(const ChooserKind &kind)
{
    // 5.
    enableButtons(false);

    // 6. The characters, through this screen's own control when the shared one is gone.
    if (!statement([this] {
            bool connected = false;
            try {
                connected = Common::objAgent && Common::objAgent->Connected();
            } catch (const RuntimeError &) {
                connected = false;
            }
            if (!connected) {
                Common::objAgent = Agent1();
                Common::LoadCharacters();
            }
        }))
        return;

    // 7.
    if (!statement([] {
            Character &genie = Common::character(Common::kGenie);
            if (!genie.Visible())
                genie.Show();
        }))
        return;

    // 8. The first words: a failure here means the characters cannot speak at all.
    if (!statement([] {
            Common::objRequest =
                Common::character(Common::kGenie).Speak(QStringLiteral("Hi there."));
        }))
        return;
    int status = Request::Complete;
    bool ended = false;
    if (!statement([&] {
            if (!Common::objRequest)
                RuntimeError::raise(RuntimeError::ObjectNotSet);
            ended = !Waits::WaitForRequest(Common::objRequest, this, &status);
        }))
        return;
    if (ended || isUnloaded())
        return;
    if (status == Request::Failed) {
        Common::SpeechFailure(Dialogs::SpeechFailureVariant::Chooser);
        MainMenu::instance().Show();
        Unload();
        return;
    }

    // 9. Genie points at the list, at its place on the screen.
    if (!statement([this] {
            const QPoint at = listPointOnStage();
            Common::character(Common::kGenie).GestureAt(at.x(), at.y());
        }))
        return;

    // 10. The explanation, queued without waiting.
    for (const ChooserKind::Line &line : kind.explanation) {
        if (!statement([&] {
                Character &genie = Common::character(Common::kGenie);
                if (line.action == QLatin1String("Play"))
                    genie.Play(line.text);
                else
                    genie.Speak(line.text);
            }))
            return;
    }

    // 11.
    if (!statement([] { Common::character(Common::kGenie).Play(QStringLiteral("Pleased")); }))
        return;

    // 12. The offer. A failure of its speech only ends the wait.
    if (!statement(
            [&] { Common::objRequest = Common::character(Common::kGenie).Speak(kind.offer); }))
        return;
    if (!statement([&] {
            if (!Common::objRequest)
                RuntimeError::raise(RuntimeError::ObjectNotSet);
            ended = !Waits::WaitForRequest(Common::objRequest, this);
        }))
        return;
    if (ended || isUnloaded())
        return;

    if (!kind.sampleOffer) {
        enableButtons(true);
        // Genie stays, but not over a button or the list.
        statement([this] { CharacterPlace::standClear(Common::character(Common::kGenie), this); });
        return;
    }

    int answer = vbNo;
    if (!statement([&] {
            answer = Dialogs::instance().MsgBox(ChooserKind::sampleOfferPrompt(), vbYesNo,
                                                ChooserKind::sampleOfferTitle());
        }))
        return;
    if (isUnloaded())
        return;
    if (answer == vbYes) {
        statement([this] { StartMakeListDemo(); });
        // The demonstration could not begin (Genie's files are missing, and the run was told
        // so): the chooser stays, and its buttons work again, so the sample can still be played.
        if (!Program::isEnding() && !isUnloaded() && !isHidden())
            enableButtons(true);
        return;
    }
    // No: the only file is played at once. The buttons stay disabled: the screen goes.
    statement([&] {
        const QString first = File2->count() > 0 ? File2->item(0)->text() : QString();
        Common::strListPath = m_path + QLatin1Char('\\') + first;
        Common::strListName = first;
        Common::objAgent = nullptr;
        Unload();
        if (kind.target == ChooserKind::Target::Lesson)
            startLesson();
        else
            startGame();
    });
}

void ListChooser::StartMakeListDemo()
{
    // A visit without the introduction may find Genie gone with a screen closed since:
    // then this screen binds its own control and loads the characters.
    if (!Common::objCharacters[Common::kGenie]) {
        Common::objAgent = Agent1();
        Common::LoadCharacters();
    }
    Character &genie = Common::character(Common::kGenie);
    if (!genie.Visible())
        genie.Show();

    // 1.
    genie.Speak(QStringLiteral("OK. First I'll take you back to the Main Menu."));
    genie.Play(QStringLiteral("DoMagic1"));
    Common::objRequest = genie.Play(QStringLiteral("DoMagic2"));
    if (!Waits::WaitForRequest(Common::objRequest, this) || isUnloaded())
        return;

    // 2.
    switch (ChooserKind::of(Common::strGameKind).demoFlag) {
    case ChooserKind::DemoFlag::Spell:
        Common::boolSpellDemo = true;
        break;
    case ChooserKind::DemoFlag::Quiz:
        Common::boolQuizDemo = true;
        break;
    case ChooserKind::DemoFlag::Math:
        Common::boolMathDemo = true;
        break;
    case ChooserKind::DemoFlag::Lesson:
        Common::boolLessonDemo = true;
        break;
    case ChooserKind::DemoFlag::None:
        break;
    }

    // 3. The menu takes the next step; the chooser waits hidden until the creating screen
    // unloads it. It is hidden first: the menu's activation walks the whole demo road
    // before its Show returns.
    Hide();
    MainMenu::instance().Show();
    // A demo that could not go on has ended by now, and nothing is left to unload the
    // hidden chooser: it goes itself.
    if (!isUnloaded() && !Common::boolSpellDemo && !Common::boolQuizDemo && !Common::boolMathDemo &&
        !Common::boolLessonDemo)
        Unload();
}

void ListChooser::cmdNext_Click()
{
    const ChooserKind kind = ChooserKind::of(Common::strGameKind);
    try {
        // 1.
        const QString name = selectedName();
        if (name.isEmpty()) {
            Dialogs::instance().MsgBox(kind.noSelection, vbOKOnly);
            return;
        }
        // 2.
        Common::strListPath = m_path + QLatin1Char('\\') + name;
        Common::strListName = name;
        // 3.
        switch (kind.target) {
        case ChooserKind::Target::Picker:
            // A quiz the lesson file cannot name is refused, and the chooser stays open
            // for another choice.
            if (!setLessonQuiz(kind.editLesson, Common::strListName, kind.quizTag))
                return;
            break;
        case ChooserKind::Target::Lesson:
            startLesson();
            break;
        case ChooserKind::Target::Game:
            startGame();
            break;
        }
    } catch (const RuntimeError &e) {
        if (Dialogs::StandardError(e.number(), e.description()))
            return;
    }
    // 4.
    Unload();
}

void ListChooser::startGame()
{
    GameScreen::instance().Show();
}

void ListChooser::startLesson()
{
    LessonPlayer::instance().Show();
}

bool ListChooser::setLessonQuiz(bool editLesson, const QString &name, const QString &tag)
{
    return ClosingQuiz::Take(editLesson, name, tag);
}

void ListChooser::openDownloadPage()
{
    // A browser window of the game's own, over the stage; it stays open until its user
    // closes it or the game ends.
    const std::shared_ptr<BrowserWindow> window = BrowserWindow::create();
    window->setVisible(true);
    window->Navigate(QUrl(lessonDownloadAddress()));
}

void ListChooser::File2_Click()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    const bool lesson = Common::strGameKind == QLatin1String("Lesson");
    lblmsg->setText(QStringLiteral("You have selected ") + name +
                    (lesson ? QStringLiteral(". Click OK to continue.")
                            : QStringLiteral(". Click Next to continue.")));
}

void ListChooser::File2_DblClick()
{
    // While Genie introduces the kind the buttons are off, and a double click does nothing.
    if (cmdNext->isEnabled())
        cmdNext_Click();
}

void ListChooser::cmdBack_Click()
{
    PlayerNamesScreen::instance().Show();
    Unload();
}

void ListChooser::cmdMenu_Click()
{
    MainMenu::instance().Show();
    Unload();
}

void ListChooser::cmdCancel_Click()
{
    Unload();
}

void ListChooser::cmdHelp_Click()
{
    HtmlHelp(QStringLiteral("Playing the Game.htm"));
}

void ListChooser::cmdDemo_Click()
{
    StartMakeListDemo();
}

void ListChooser::Label2_Click()
{
    try {
        openDownloadPage();
    } catch (const RuntimeError &e) {
        Dialogs::instance().MsgBox(QString::number(e.number()) + QLatin1Char(' ') +
                                   e.description());
    }
}

void ListChooser::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    HtmlHelpCloseAll();
}

void ListChooser::Form_Terminate()
{
    Common::objAgent = nullptr;
    Common::objRequest.reset();
}

QString ListChooser::GetMachineValue(const QString &KeyName, const QString &ValueName)
{
    HKEY key = 0;
    RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyBytes(KeyName).constData(), 0, KEY_READ, &key);
    QVariant value;
    QueryRegValue(key, ValueName, value);
    RegCloseKey(key);
    if (!value.isValid())
        return {};
    if (value.typeId() == QMetaType::Int)
        return QString::number(value.toInt());
    return value.toString();
}

void ListChooser::SetMachineValue(const QString &KeyName, const QString &ValueName,
                                  const QVariant &Value, qint32 ValueType)
{
    HKEY key = 0;
    try {
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyBytes(KeyName).constData(), 0, kWriteAccess, &key);
        SetRegValue(key, ValueName, ValueType, Value);
    } catch (const RuntimeError &e) {
        RegCloseKey(key);
        Dialogs::StandardError(e.number(), e.description());
        return;
    }
    RegCloseKey(key);
}
