#include "RealAgent.h"

#include "AgentEngine.h"
#include "CharacterRenderer.h"
#include "CharacterWidget.h"
#include "PropertySheet.h"
#include "RealCharacter.h"
#include "platform/ui/RuntimeError.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A character whose resting pose draws nothing would be invisible while its balloons float
// about: such art counts as not loadable.
bool drawsSomething(const std::shared_ptr<const CharacterData> &data)
{
    CharacterRenderer renderer(data);
    renderer.setSize(QSize(64, 64));
    const QImage frame = renderer.render(data->restPose());
    for (int y = 0; y < frame.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x)
            if (qAlpha(line[x]))
                return true;
    }
    return false;
}

} // namespace

RequestPtr RealCharacters::Load(const QString &id, const QString &file)
{
    const QString folder = AgentEngine::folderForFile(file);
    if (folder.isEmpty())
        throw RuntimeError(AgentError::CharacterNotFound,
                           QStringLiteral("The character file could not be found: ") + file);
    if (m_items.value(id.toLower()))
        throw RuntimeError(AgentError::AlreadyLoaded,
                           QStringLiteral("The character is already loaded: ") + id);
    QString why;
    auto data = CharacterData::loadShared(folder, &why);
    // The description names the file that could not be read, which is what a user can act on.
    if (!data)
        throw RuntimeError(AgentError::CharacterNotFound, why);
    if (!drawsSomething(data))
        throw RuntimeError(AgentError::CharacterNotFound,
                           QDir::toNativeSeparators(folder) +
                               QStringLiteral(" (the character's pictures draw nothing)"));
    Agent::dropKept(id);
    const QString key = QFileInfo(folder).fileName();
    auto *c = new RealCharacter(id, key, std::move(data), m_agent);
    m_items.insert(id.toLower(), c);
    auto r = RequestPtr::create(QStringLiteral("Load"), id, file);
    r->setStatus(Request::Complete);
    return r;
}

Character *RealCharacters::Item(const QString &id)
{
    RealCharacter *c = m_items.value(id.toLower());
    if (!c)
        throw RuntimeError(AgentError::NotLoaded,
                           QStringLiteral("The character is not loaded: ") + id);
    return c;
}

void RealCharacters::Unload(const QString &id)
{
    if (RealCharacter *c = m_items.take(id.toLower()))
        delete c;
}

QList<RealCharacter *> RealCharacters::all() const
{
    QList<RealCharacter *> out;
    for (const auto &c : m_items)
        if (c)
            out << c;
    return out;
}

RealAgent::RealAgent(QObject *parent)
    : Agent(parent)
    , m_characters(this)
{
}

RealAgent::~RealAgent()
{
    // The characters go first, while the control is still whole; those the game holds
    // stay on the stage.
    QList<Character *> all;
    for (RealCharacter *c : m_characters.all())
        all << c;
    Agent::releaseCharacters(all);
}

void RealAgent::ShowDefaultCharacterProperties()
{
    PropertySheet::showSheet(AgentEngine::layer());
}
