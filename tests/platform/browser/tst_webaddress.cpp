// Which addresses a lesson's web row may open: http and https, an address with no scheme as
// http, and nothing else.

#include "platform/browser/WebAddress.h"

#include <QTest>

class TestWebAddress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void forBrowsing_data();
    void forBrowsing();
    void refusalNamesTheAddress();
};

// Each row pairs what was typed with the expected encoded address. An empty expectation means
// refusal, because the test compares against toEncoded and checks isBrowsable against emptiness.
void TestWebAddress::forBrowsing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("opened"); // empty: refused

    QTest::newRow("http") << "http://example.org/page.htm"
                          << "http://example.org/page.htm";
    QTest::newRow("https") << "https://example.org/a?b=c#d"
                           << "https://example.org/a?b=c#d";
    // Scheme and host come back in lower case.
    QTest::newRow("scheme in capitals") << "HTTPS://Example.org/"
                                        << "https://example.org/";
    QTest::newRow("no scheme") << "www.example.org"
                               << "http://www.example.org";
    QTest::newRow("no scheme with a path") << "example.org/kids/space.html"
                                           << "http://example.org/kids/space.html";
    // "localhost:8000/page" must not be read as a scheme named localhost; it is taken as a host
    // and port.
    QTest::newRow("host and port, no scheme") << "localhost:8000/page"
                                              << "http://localhost:8000/page";
    QTest::newRow("blanks round it") << "  www.example.org \t"
                                     << "http://www.example.org";
    // A blank inside the path is carried into the encoded form as %20.
    QTest::newRow("blank in the path") << "example.org/my page.htm"
                                       << "http://example.org/my%20page.htm";
    QTest::newRow("http with a port") << "http://127.0.0.1:8080/"
                                      << "http://127.0.0.1:8080/";

    // Every row from here on expects refusal, whatever the letter case of the scheme or any blanks
    // before it.
    QTest::newRow("file") << "file:///etc/passwd"
                          << "";
    QTest::newRow("file in capitals") << "FILE:///C:/Windows/win.ini"
                                      << "";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "";
    QTest::newRow("javascript with blanks") << "  JavaScript:alert(1)"
                                            << "";
    QTest::newRow("data") << "data:text/html,<script>alert(1)</script>"
                          << "";
    QTest::newRow("ftp") << "ftp://example.org/file"
                         << "";
    QTest::newRow("mailto") << "mailto:someone@example.org"
                            << "";
    QTest::newRow("Windows path") << "C:\\Lessons\\page.htm"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blank") << "   "
                           << "";
    QTest::newRow("no host") << "http://"
                             << "";
    QTest::newRow("bad host") << "http://exa mple.org/"
                              << "";
    QTest::newRow("garbage") << "%%%###"
                             << "";
    // A line break inside the typed text refuses the whole address instead of opening its first
    // line.
    QTest::newRow("line end inside") << "www.example.org\nfile:///etc/passwd"
                                     << "";
    // 99999999 is far above the largest TCP port, 65535.
    QTest::newRow("bad port") << "http://example.org:99999999/"
                              << "";
}

void TestWebAddress::forBrowsing()
{
    QFETCH(QString, typed);
    QFETCH(QString, opened);
    // forBrowsing and isBrowsable must agree: a non-empty result is browsable, and a refusal is
    // not.
    const QUrl url = WebAddress::forBrowsing(typed);
    QCOMPARE(QString::fromLatin1(url.toEncoded()), opened);
    QCOMPARE(WebAddress::isBrowsable(url), !opened.isEmpty());
}

void TestWebAddress::refusalNamesTheAddress()
{
    const QString text = WebAddress::refusalText(QStringLiteral("javascript:alert(1)"));
    QVERIFY(text.contains(QStringLiteral("\"javascript:alert(1)\"")));
    QVERIFY(text.contains(QStringLiteral("http://")));
}

// The checks build addresses only, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestWebAddress)
#include "tst_webaddress.moc"
