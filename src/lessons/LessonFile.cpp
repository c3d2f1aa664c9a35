#include "LessonFile.h"

#include "core/LessonCipher.h"
#include "platform/files/FileErrors.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileStamp.h"
#include "platform/files/PathResolver.h"
#include "platform/files/SaveLock.h"
#include "platform/files/TextFile.h"
#include "platform/ui/RuntimeError.h"

#include <QHash>
#include <QSet>
#include <optional>

namespace {

const QChar kSep = u'~';
const QString kQuizCode = QStringLiteral("<QU>");

struct QuizKind
{
    QString kind;
    QString prefix;
};

const QList<QuizKind> &quizKinds()
{
    static const QList<QuizKind> kinds = {
        {QStringLiteral("Spelling"), QStringLiteral("<QU><Spelling>")},
        {QStringLiteral("Quiz"), QStringLiteral("<QU><Quiz>")},
        {QStringLiteral("Math"), QStringLiteral("<QU><Math>")},
    };
    return kinds;
}

QString lessonNameOf(const QString &path)
{
    return LessonFile::bareFileName(path);
}

QString quoted(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

[[noreturn]] void fail(int number, const QString &path, const QString &what)
{
    throw RuntimeError(number, QStringLiteral("The lesson ") + quoted(lessonNameOf(path)) + what);
}

// The text that a row puts after its code.
QString payloadOf(const LessonFile::RowKind &kind, const LessonFile::Row &row)
{
    if (kind.marker)
        return {};
    // A picked file is stored by its bare name (it is copied into the lesson folder); a row
    // read from a lesson file is written back as it was read, a path included (the player
    // treats such a row as missing media, and nothing is copied for it).
    if (kind.media && !row.source.isEmpty())
        return LessonFile::bareFileName(row.item);
    return row.item;
}

} // namespace

const QList<LessonFile::RowKind> &LessonFile::rowKinds()
{
    static const QList<RowKind> kinds = {
        {QStringLiteral("<SP>"), QStringLiteral("Speech"), false, false},
        {QStringLiteral("<VO>"), QStringLiteral("VoiceOver"), false, false},
        {QStringLiteral("<SF>"), QStringLiteral("Spoken Fact"), false, false},
        {QStringLiteral("<FA>"), QStringLiteral("Unspoken Fact"), false, false},
        {QStringLiteral("<RF>"), QStringLiteral("Reference"), false, false},
        {QStringLiteral("<CL>"), QStringLiteral("Clear Fact"), true, false},
        {QStringLiteral("<AC>"), QStringLiteral("Action"), false, false},
        {QStringLiteral("<PI>"), QStringLiteral("Picture"), false, true},
        {QStringLiteral("<DO>"), QStringLiteral("Document"), false, true},
        {QStringLiteral("<CP>"), QStringLiteral("Clear Picture/Doc"), true, false},
        {QStringLiteral("<BG>"), QStringLiteral("Background"), false, true},
        {QStringLiteral("<CB>"), QStringLiteral("Clear Background"), true, false},
        {QStringLiteral("<VI>"), QStringLiteral("Video/Audio"), false, true},
        {QStringLiteral("<WR>"), QStringLiteral("Web"), false, false},
        {QStringLiteral("<SU>"), QStringLiteral("Fact Summary"), true, false},
        {QStringLiteral("<PA>"), QStringLiteral("Pause"), true, false},
    };
    return kinds;
}

const LessonFile::RowKind *LessonFile::kindByCode(const QString &code)
{
    for (const RowKind &k : rowKinds())
        if (k.code == code)
            return &k;
    return nullptr;
}

const LessonFile::RowKind *LessonFile::kindByLabel(const QString &label)
{
    for (const RowKind &k : rowKinds())
        if (k.label == label)
            return &k;
    return nullptr;
}

QString LessonFile::bareFileName(const QString &item)
{
    const qsizetype cut = qMax(item.lastIndexOf(u'\\'), item.lastIndexOf(u'/'));
    return cut < 0 ? item : item.mid(cut + 1);
}

QString LessonFile::lessonFilePath(const QString &dataPath, const QString &lessonName)
{
    return dataPath + QStringLiteral("\\Lessons\\") + lessonName;
}

QString LessonFile::lessonFolderPath(const QString &dataPath, const QString &lessonName)
{
    return dataPath + QStringLiteral("\\Lessons\\L") + lessonName;
}

QString LessonFile::lessonFolderOf(const QString &lessonFilePath)
{
    const QString name = bareFileName(lessonFilePath);
    return lessonFilePath.left(lessonFilePath.size() - name.size()) + QLatin1Char('L') + name;
}

QString LessonFile::compose(const QList<Row> &rows, const Quiz &quiz)
{
    QString out;
    for (const Row &row : rows) {
        const RowKind *kind = kindByLabel(row.label);
        if (!kind)
            continue;
        out += kind->code;
        out += payloadOf(*kind, row);
        out += kSep;
    }
    if (!quiz.name.isEmpty())
        out += kQuizCode + QLatin1Char('<') + quiz.kind + QLatin1Char('>') + quiz.name;
    return out;
}

QString LessonFile::checkComposed(const QList<Row> &rows, const Quiz &quiz)
{
    for (const Row &row : rows) {
        const RowKind *kind = kindByLabel(row.label);
        if (!kind)
            continue;
        const QString payload = payloadOf(*kind, row);
        if (payload.contains(kSep))
            return QStringLiteral("the %1 row %2 holds \"~\", which would split it")
                .arg(kind->label, quoted(payload));
        if (kind->media && !row.source.isEmpty() && !PathResolver::isBareFileName(payload))
            return QStringLiteral("%1 is not a file name the lesson folder can hold")
                .arg(quoted(payload));
    }
    if (!quiz.name.isEmpty()) {
        bool known = false;
        for (const QuizKind &k : quizKinds())
            known = known || k.kind == quiz.kind;
        if (!known)
            return QStringLiteral("its closing quiz is of an unknown kind %1")
                .arg(quoted(quiz.kind));
        if (quiz.name.contains(kSep))
            return QStringLiteral("the closing quiz name %1 holds \"~\"").arg(quoted(quiz.name));
        if (!PathResolver::isBareFileName(quiz.name))
            return QStringLiteral("the closing quiz name %1 is not a file name")
                .arg(quoted(quiz.name));
    }
    const QString text = compose(rows, quiz);
    QString bad;
    if (!TextFile::canEncode(text, &bad))
        return TextFile::cannotEncodeDescription(bad);
    if (text.contains(QChar(0)))
        return QStringLiteral("it holds a NUL character");
    if (TextFile::encode(text).size() > LessonCipherKey::maxLength)
        return QStringLiteral("it is longer than the %1 characters a lesson can hold")
            .arg(LessonCipherKey::maxLength);
    return {};
}

LessonFile::Contents LessonFile::parse(const QString &plain)
{
    Contents c;
    const QStringList elements = plain.split(kSep, Qt::KeepEmptyParts);
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QString &e = elements.at(i);
        const bool last = i == elements.size() - 1;
        if (e.isEmpty())
            continue;
        const QString code = e.left(4);
        if (code == kQuizCode) {
            c.recognised = true;
            if (!last) {
                // Nothing is ever written after the closing quiz.
                ++c.skipped;
                continue;
            }
            c.quiz.present = true;
            for (const QuizKind &k : quizKinds()) {
                if (e.startsWith(k.prefix)) {
                    c.quiz.kind = k.kind;
                    c.quiz.name = e.mid(k.prefix.size());
                    break;
                }
            }
            continue;
        }
        const RowKind *kind = kindByCode(code);
        if (!kind) {
            ++c.skipped;
            if (last)
                c.truncated = true;
            continue;
        }
        c.recognised = true;
        if (last) {
            // Every row ends with "~": a row as the last element was cut short.
            c.truncated = true;
            continue;
        }
        c.rows.append({kind->label, kind->marker ? QString() : e.mid(4), QString()});
    }
    return c;
}

LessonFile::Contents LessonFile::read(const QString &path, QString *damage)
{
    return parse(readElements(path, damage).join(kSep));
}

QStringList LessonFile::readElements(const QString &path, QString *damage)
{
    if (damage)
        damage->clear();
    QByteArray bytes;
    qint64 size = 0;
    try {
        // No lesson is longer than the cipher takes: a larger file is refused from its size,
        // before it is read, however large it is.
        bytes = TextFile::readBytes(path, LessonCipherKey::maxLength, &size);
    } catch (const RuntimeError &e) {
        if (e.number() == FileErrors::OutOfMemory)
            fail(RuntimeError::Overflow, path,
                 QStringLiteral(" is longer than any lesson can be (%1 bytes).").arg(size));
        fail(e.number(), path, QStringLiteral(" could not be read (%1).").arg(e.description()));
    }
    if (bytes.isEmpty())
        fail(RuntimeError::InputPastEnd, path, QStringLiteral(" is empty."));
    QByteArray plainBytes;
    try {
        plainBytes = LessonCipherKey::decrypt(bytes);
    } catch (const RuntimeError &e) {
        if (e.number() == RuntimeError::Overflow)
            fail(e.number(), path,
                 QStringLiteral(" is longer than any lesson can be (%1 bytes).").arg(bytes.size()));
        fail(e.number(), path, QStringLiteral(" is damaged: it holds bytes no lesson holds."));
    }
    const QString plain = TextFile::decode(plainBytes);
    const Contents c = parse(plain);
    if (!c.recognised)
        fail(RuntimeError::TypeMismatch, path,
             QStringLiteral(" is not a lesson this program can read."));
    if (c.truncated)
        fail(RuntimeError::InputPastEnd, path,
             QStringLiteral(" is incomplete: it ends in the middle of a row."));
    if (c.skipped > 0 && damage)
        *damage = QStringLiteral("The lesson %1 is damaged: %2 of its parts could not be read "
                                 "and were left out.")
                      .arg(quoted(lessonNameOf(path)))
                      .arg(c.skipped);
    return plain.split(kSep, Qt::KeepEmptyParts);
}

QList<LessonFile::Row> LessonFile::withOwnNames(const QList<Row> &rows,
                                               QList<QPair<int, QString>> *renamed)
{
    if (renamed)
        renamed->clear();
    QList<Row> out = rows;
    // Every media row's name, in the letter case the folder ignores: a name of its own is none
    // of them.
    QSet<QString> names;
    for (const Row &row : rows) {
        const RowKind *kind = kindByLabel(row.label);
        if (kind && kind->media)
            names.insert(bareFileName(row.item).toCaseFolded());
    }
    // The names picked rows take, and the file each one is.
    QHash<QString, QString> taken;
    for (qsizetype i = 0; i < out.size(); ++i) {
        Row &row = out[i];
        const RowKind *kind = kindByLabel(row.label);
        if (!kind || !kind->media || row.source.isEmpty())
            continue;
        const QString name = bareFileName(row.item);
        const QString source = PathResolver::resolve(row.source);
        const auto it = taken.constFind(name.toCaseFolded());
        if (it == taken.constEnd()) {
            taken.insert(name.toCaseFolded(), source);
            continue;
        }
        // The same file picked twice, or one of the same bytes, shares the name.
        const FileStamp first = FileStamp::of(it.value());
        if (it.value() == source ||
            (first.state() == FileStamp::State::File && first == FileStamp::of(source)))
            continue;
        const qsizetype dot = name.lastIndexOf(u'.');
        QString base = dot > 0 ? name.left(dot) : name;
        const QString ending = dot > 0 ? name.mid(dot) : QString();
        for (int n = 2;; ++n) {
            const QString number = QStringLiteral(" (%1)").arg(n);
            // Within one file name of this system, the base shortened when it must be.
            while (!base.isEmpty() && !PathResolver::fitsFileName(base + number + ending))
                base.chop(1);
            const QString candidate = base + number + ending;
            const QString key = candidate.toCaseFolded();
            if (taken.contains(key) || names.contains(key))
                continue;
            taken.insert(key, source);
            names.insert(key);
            row.item = candidate;
            if (renamed)
                renamed->append({int(i), candidate});
            break;
        }
    }
    return out;
}

namespace {
std::function<void()> g_afterCopies;
}

void LessonFile::setAfterCopiesHookForTests(std::function<void()> hook)
{
    g_afterCopies = std::move(hook);
}

void LessonFile::save(const QString &path, const QList<Row> &pickedRows, const Quiz &quiz,
                      CopyPolicy policy, QStringList *keptOver, QList<QPair<int, QString>> *renamed)
{
    if (renamed)
        renamed->clear();
    // Two picked files of one name from different folders are both kept by a new lesson.
    const QList<Row> rows =
        policy == CopyPolicy::Replace ? withOwnNames(pickedRows, renamed) : pickedRows;
    const QString why = checkComposed(rows, quiz);
    if (!why.isEmpty())
        fail(RuntimeError::InvalidProcedureCall, path,
             QStringLiteral(" cannot be saved: %1.").arg(why));
    const QByteArray bytes = LessonCipherKey::encrypt(TextFile::encode(compose(rows, quiz)));

    const QString folder = lessonFolderOf(path);
    bool copies = false;
    for (const Row &row : rows) {
        const RowKind *kind = kindByLabel(row.label);
        copies = copies || (kind && kind->media && !row.source.isEmpty());
    }
    // The copies wait under temporary names until the lesson file is written: a save that
    // fails (or is killed) before then leaves the lesson's folder as the old lesson had it.
    QStringList asides;
    QStringList targets;
    const auto dropCopies = [&] {
        for (const QString &aside : std::as_const(asides))
            FileOps::dropCopy(aside);
        asides.clear();
    };
    // A folder this save makes holds nothing but this save's copies: a save that fails takes
    // it away again, so a lesson that was never saved leaves no empty folder behind.
    bool madeFolder = false;
    const auto failed = [&](int number, const QString &what) {
        dropCopies();
        if (madeFolder) {
            try {
                FileOps::deleteFolder(folder);
            } catch (const RuntimeError &) {
                // What could not be removed stays; the failure told is the save's own.
            }
        }
        fail(number, path, what);
    };
    try {
        if (copies || policy == CopyPolicy::Replace) {
            // A lesson folder that is a symbolic link is replaced by a folder of our own, as
            // the player treats it as missing: nothing is ever copied where the link points.
            if (PathResolver::isLink(folder))
                FileOps::deleteFile(folder);
            madeFolder = !PathResolver::isDir(folder);
            FileOps::makeFolder(folder);
        }
    } catch (const RuntimeError &e) {
        madeFolder = madeFolder && PathResolver::isDir(folder);
        failed(e.number(), QStringLiteral(" cannot be saved: its folder could not be made (%1).")
                               .arg(e.description()));
    }
    // The file each name copied by this save comes from.
    QHash<QString, QString> copiedFrom;
    for (const Row &row : rows) {
        const RowKind *kind = kindByLabel(row.label);
        if (!kind || !kind->media || row.source.isEmpty())
            continue;
        const QString bare = bareFileName(row.item);
        const QString dst = folder + QLatin1Char('\\') + bare;
        if (PathResolver::resolve(row.source) == PathResolver::resolve(dst))
            continue;
        const auto earlier = copiedFrom.constFind(bare.toCaseFolded());
        const bool inFolder = policy == CopyPolicy::OnlyWhenAbsent && PathResolver::exists(dst);
        if (earlier != copiedFrom.constEnd() || inFolder) {
            // The folder's file (or the one an earlier row of this save copies) stays; the
            // author is to hear when it is not the one picked.
            const QString kept = earlier != copiedFrom.constEnd() ? earlier.value() : dst;
            if (policy == CopyPolicy::OnlyWhenAbsent && keptOver &&
                !keptOver->contains(bare, Qt::CaseInsensitive) &&
                !(FileStamp::of(row.source) == FileStamp::of(kept)))
                keptOver->append(bare);
            continue;
        }
        // A long save keeps its lock on the lesson file fresh, file by file.
        SaveLock::renew(PathResolver::resolve(path));
        try {
            const QString aside = FileOps::copyFileAside(row.source, dst);
            if (!aside.isEmpty()) {
                asides << aside;
                targets << dst;
            }
        } catch (const RuntimeError &e) {
            failed(e.number(),
                   QStringLiteral(" was not saved: the file %1 could not be copied "
                                  "into its folder (%2).")
                       .arg(quoted(PathResolver::resolve(row.source)), e.description()));
        }
        copiedFrom.insert(bare.toCaseFolded(), row.source);
    }
    if (g_afterCopies) {
        const std::function<void()> hook = g_afterCopies; // it may end itself
        hook();
    }
    try {
        TextFile::writeBytes(path, bytes);
    } catch (const RuntimeError &e) {
        failed(e.number(), QStringLiteral(" was not saved (%1).").arg(e.description()));
    }
    // The lesson file is written: its new pictures and clips take their places.
    std::optional<RuntimeError> missed;
    for (qsizetype i = 0; i < asides.size(); ++i) {
        try {
            FileOps::placeCopy(asides.at(i), targets.at(i));
        } catch (const RuntimeError &e) {
            if (!missed)
                missed = e;
        }
    }
    asides.clear();
    if (missed)
        fail(missed->number(), path,
             QStringLiteral(" was saved, but a file it shows could not be put in its folder "
                            "(%1). Please add that file again.")
                 .arg(missed->description()));
}
