// quorbel-lesson-make [--check] <source.txt> <lesson file>
// Makes a lesson file from a readable source (see assets/lesson-src/Sample Lesson.txt): one
// row a line, "<row kind>: <text>", a marker row's kind alone, "Quiz: <kind> <name>" for the
// closing quiz, "#" lines and empty lines left out. The media rows name files that are
// already in the lesson folder, so nothing is copied.
// With --check nothing is written: the lesson file must hold exactly the source's rows and
// quiz, every media row's file must be in the lesson folder and the closing quiz must be in
// the data folder beside "Lessons". Exit code 0 when it is so (or the file was written).

#include "lessons/LessonFile.h"
#include "platform/files/PathResolver.h"
#include "platform/ui/RuntimeError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

struct Source
{
    QList<LessonFile::Row> rows;
    LessonFile::Quiz quiz;
};

[[noreturn]] void die(const QString &why)
{
    std::fprintf(stderr, "quorbel-lesson-make: %s\n", qPrintable(why));
    std::exit(1);
}

Source readSource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        die(QStringLiteral("cannot read %1").arg(path));
    Source s;
    int number = 0;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        ++number;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (s.quiz.present)
            die(QStringLiteral("%1:%2: nothing may follow the closing quiz").arg(path).arg(number));
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QString label = (colon < 0 ? line : line.left(colon)).trimmed();
        const QString text = colon < 0 ? QString() : line.mid(colon + 1).trimmed();
        if (label == QLatin1String("Quiz")) {
            s.quiz.present = true;
            s.quiz.kind = text.section(QLatin1Char(' '), 0, 0);
            s.quiz.name = text.section(QLatin1Char(' '), 1);
            continue;
        }
        const LessonFile::RowKind *kind = LessonFile::kindByLabel(label);
        if (!kind)
            die(QStringLiteral("%1:%2: %3 is no row kind").arg(path).arg(number).arg(label));
        if (kind->marker != text.isEmpty())
            die(QStringLiteral("%1:%2: a %3 row %4")
                    .arg(path)
                    .arg(number)
                    .arg(label, kind->marker ? QStringLiteral("has no text")
                                             : QStringLiteral("needs its text")));
        s.rows.append({kind->label, text, {}});
    }
    return s;
}

QString quizFolder(const QString &kind)
{
    if (kind == QLatin1String("Spelling"))
        return QStringLiteral("Lists");
    if (kind == QLatin1String("Math"))
        return QStringLiteral("MathList");
    return QStringLiteral("QList");
}

int check(const Source &s, const QString &lessonPath)
{
    QStringList problems;
    LessonFile::Contents c;
    QString damage;
    try {
        c = LessonFile::read(lessonPath, &damage);
    } catch (const RuntimeError &e) {
        die(e.description());
    }
    if (!damage.isEmpty())
        problems << damage;
    if (c.rows != s.rows || !(c.quiz == s.quiz))
        problems << QStringLiteral("%1 does not hold the source's rows and quiz: run "
                                   "scripts/gen_sample_lesson.sh")
                        .arg(lessonPath);
    const QString folder = LessonFile::lessonFolderOf(lessonPath);
    for (const LessonFile::Row &row : s.rows) {
        const LessonFile::RowKind *kind = LessonFile::kindByLabel(row.label);
        if (kind->media && !PathResolver::exists(folder + QLatin1Char('/') + row.item))
            problems << QStringLiteral("%1 is not in %2").arg(row.item, folder);
    }
    if (s.quiz.present) {
        const QString data =
            QFileInfo(lessonPath).absoluteDir().absolutePath() + QStringLiteral("/../");
        const QString quiz = data + quizFolder(s.quiz.kind) + QLatin1Char('/') + s.quiz.name;
        if (!PathResolver::exists(quiz))
            problems << QStringLiteral("the closing quiz %1 is missing").arg(quiz);
    }
    for (const QString &p : problems)
        std::fprintf(stderr, "quorbel-lesson-make: %s\n", qPrintable(p));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool checking = !args.isEmpty() && args.first() == QLatin1String("--check");
    if (checking)
        args.removeFirst();
    if (args.size() != 2)
        die(QStringLiteral("usage: quorbel-lesson-make [--check] <source.txt> <lesson file>"));
    const Source s = readSource(args.at(0));
    if (checking)
        return check(s, args.at(1));
    try {
        LessonFile::save(args.at(1), s.rows, s.quiz, LessonFile::CopyPolicy::Replace);
    } catch (const RuntimeError &e) {
        die(e.description());
    }
    std::printf(
        "wrote %s: %lld rows%s\n", qPrintable(args.at(1)), static_cast<long long>(s.rows.size()),
        s.quiz.present ? qPrintable(QStringLiteral(" and the closing quiz ") + s.quiz.name) : "");
    return check(s, args.at(1));
}
