/*
 * Checks the small helpers for files, XML, displayed numbers and times, misspelt names, waiting
 * and connections. Most tests walk a table of inputs with the expected outcome and name the
 * failing input in the message. Conditions that belong to the whole process, such as a full disk,
 * a locale or a time zone, are set by guard objects, so the block in which a guard stands decides
 * which checks it covers. Where Qt has a writer of its own, its output serves as the measure.
 */
#include "core/util/zconnectiongroup.h"
#include "core/util/zdisplaytext.h"
#include "core/util/zdomutil.h"
#include "core/util/zfileutil.h"
#include "core/util/znameslip.h"
#include "core/util/znumbertext.h"
#include "core/util/zwait.h"
#include "core/util/zzoneclock.h"
#include "tests/support/testutil.h"

#include <QBuffer>
#include <QTextCodec>
#include <QTextStream>
#include <QTimer>

TEST(FileUtil, AFailedSaveKeepsTheOldFile)
{
    const QString path = writeFile("saved.txt", "old");
    // The small write can fail only when the buffer is flushed at the end, the large one already
    // while it is being written.
    for (const int size : {10, 100'000}) { // within the write buffer, and beyond it
        QString error;
        // Ignores the result of write() and reports success, so saveAtomically() has to find the
        // failure itself.
        const auto writeUnchecked = [size](QIODevice &file) {
            file.write(QByteArray(size, 'x'));
            return true;
        };
        {
            const FullDisk full(5);
            EXPECT_FALSE(ZFileUtil::saveAtomically(path, writeUnchecked, &error));
        }
        // Checked after the block, when the disk is no longer full, so that reading the old file
        // back is not disturbed.
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readFile(path), "old");
    }
    EXPECT_TRUE(ZFileUtil::saveAtomically(path, QByteArray("new")));
    EXPECT_EQ(readFile(path), "new");
}

TEST(FileUtil, ASafeNameStaysInItsFolder)
{
    // Separators, the line break and the leading dot each become one underscore. The dots further
    // on stay, so an extension survives.
    EXPECT_EQ(ZFileUtil::safeFileName("../a\\b\n.c"), "_._a_b_.c");
}

TEST(FileUtil, TextIsUtf8OrElseLatin1)
{
    // The same text as UTF-8, as UTF-8 with a byte order mark, and as Latin-1, where the byte E4
    // followed by an m is no valid UTF-8. The literal is split after the mark because D is a
    // hexadecimal digit and would be read as part of the escape.
    for (const char *bytes : {"D\xc3\xa4mpfung \xc3\xa4",
                              "\xef\xbb\xbf"
                              "D\xc3\xa4mpfung \xc3\xa4",
                              "D\xe4mpfung \xe4"})
        EXPECT_EQ(ZFileUtil::decodeText(bytes), "Dämpfung ä");
    // Cut off after its first byte, a UTF-8 sequence is invalid too, so the end of the text must
    // not be taken for a good one.
    EXPECT_EQ(ZFileUtil::decodeText("\xe4"), "ä");
    // UTF-16 and UTF-32 by their byte order mark; without one, UTF-16 is not told from Latin-1.
    for (const char *codec : {"UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"}) {
        const QByteArray bytes = QTextCodec::codecForName(codec)->fromUnicode(QString("\ufeffDämpfung ä"));
        EXPECT_EQ(ZFileUtil::decodeText(bytes), "Dämpfung ä") << codec;
    }
    // The length is given because a plain literal would end at the zero byte. That byte must come
    // through and not pass for a sign of UTF-16.
    EXPECT_EQ(ZFileUtil::decodeText(QByteArray("D\0a", 3)), QString::fromLatin1("D\0a", 3));
}

TEST(DomUtil, RefusesDocumentsNestedTooDeeply)
{
    // The limit is 256 levels, as the cases with 255 elements inside one more show.
    const QByteArray deepest = nestedElements(ZDomUtil::MaxNestingDepth);
    const struct
    {
        const char *what;
        QByteArray xml;
        bool wellFormed;
        int line;
        int column;
        // A document refused for its depth is left empty, whereas after another fault it holds
        // what was read up to there.
        bool emptyDocument;
    } cases[] = {
        {"as deep as allowed", deepest, true, 0, 0, false},
        {"one level deeper", "<b>\n" + deepest + "</b>", false, 2, 3 * ZDomUtil::MaxNestingDepth, true},
        {"so deep that a recursive parser would overflow", nestedElements(), false, 1, 3 * 257, true},
        {"another fault, where Qt keeps what it has read", "<a>\n<b></a>", false, 2, 7, false},
        // Where the stream reader stops, at what Qt's parser reads all the same, the bytes are counted.
        {"a prefix that no namespace declares before", "<a p:x='1'>\n" + nestedElements(), false, 2, 3 * 256, true},
        {"a byte of Latin-1 before", "<a>\xe4<!-- <c> --><![CDATA[<c>]]><?p <c>?><b x='>'/>\n" + nestedElements(),
         false, 2, 3 * 255 + 1, true},
        {"a byte of Latin-1 after a declaration with its own entities",
         "<!DOCTYPE a [ <!ENTITY e ']x'> ] >\n<a>\xe4" + nestedElements(), false, 2, 4 + 3 * 255 + 1, true},
        {"a control character before, as deep as allowed", "<a>\x0c" + nestedElements(255) + "</a>", true, 0, 0, false},
    };
    // In the cases with a Latin-1 byte the column is that of the tag's first character, 3 · 255 +
    // 1 = 766, and not of its last. The brackets inside the comment, the CDATA section, the
    // processing instruction and the quoted value must not count as tags, or the depth would come
    // out wrong. The same holds for the quoted ] in the entity, which does not end the
    // declaration.
    for (const auto &c : cases) {
        QDomDocument document;
        QString message;
        int line = 0;
        int column = 0;
        EXPECT_EQ(ZDomUtil::setContent(document, c.xml, &message, &line, &column), c.wellFormed) << c.what;
        EXPECT_EQ(message.isEmpty(), c.wellFormed) << c.what;
        EXPECT_EQ(document.isNull(), c.emptyDocument) << c.what;
        // The position is compared only after a failure; the zeros in the other rows are fillers.
        if (!c.wellFormed) {
            EXPECT_EQ(line, c.line) << c.what;
            EXPECT_EQ(column, c.column) << c.what;
        }
    }
}

// Qt's parser read an attribute written twice as the later, and a slip in a template or limits file went unseen.
TEST(DomUtil, RefusesAnAttributeWrittenTwiceInOneElement)
{
    // Names are compared as they are written: p:x and q:x may stand together although both
    // prefixes lead to the same namespace. The same name in two neighbouring elements is no
    // repetition either.
    const struct
    {
        QByteArray xml;
        QString message;
        int line;
    } cases[] = {
        {"<a>\n<b lines='24' gauss='2' lines='30'/></a>", "the attribute 'lines' is written twice in one element", 2},
        {"<a><b p:x='1' p:x='2'/></a>", "the attribute 'p:x' is written twice in one element", 1},
        {"<a xmlns:p='u' xmlns:q='u'><b p:x='1' q:x='2'/></a>", "", 0},
        {"<a><b x='1'/><b x='2'/></a>", "", 0},
    };
    for (const auto &c : cases) {
        QDomDocument document;
        QString message;
        int line = 0;
        EXPECT_EQ(ZDomUtil::setContent(document, c.xml, &message, &line), c.message.isEmpty()) << c.xml.constData();
        EXPECT_EQ(message, c.message) << c.xml.constData();
        // On success the line must still be the 0 set before the call.
        EXPECT_EQ(line, c.line) << c.xml.constData();
    }
}

// Saved by an editor or by Windows PowerShell's Out-File, a file keeps its declaration of UTF-8 over bytes of UTF-16,
// which the parser followed into "error occurred while parsing element".
TEST(DomUtil, ReadsUtf16AndUtf32ByTheirByteOrderMark)
{
    const QString body = "<limit name='D\u00e4mpfung'><a x='1'/></limit>";
    // A declaration that is wrong for most of the encodings below, one that is right only for
    // UTF-16, and none at all. The mark has to win over each of them.
    const QString declarations[] = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n",
                                    "<?xml version='1.0' encoding='utf-16' standalone='yes'?>\n", ""};
    for (const char *codec : {"UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-8"}) {
        for (const QString &declaration : declarations) {
            SCOPED_TRACE(codec + (" " + declaration).toStdString());
            const QByteArray saved =
                QTextCodec::codecForName(codec)->fromUnicode(QChar(QChar::ByteOrderMark) + declaration + body);
            QDomDocument document;
            QString message;
            ASSERT_TRUE(ZDomUtil::setContent(document, saved, &message)) << message.toStdString();
            EXPECT_EQ(document.documentElement().attribute("name"), "D\u00e4mpfung");
            // Written again, it is what it now declares.
            const QByteArray written = ZDomUtil::toXml(document, 0);
            // The writer puts out UTF-8, so a declaration of utf-16 has to be changed along with
            // the bytes. A document without a declaration does not gain one.
            EXPECT_EQ(written.contains("UTF-8"), !declaration.isEmpty()) << written.constData();
            EXPECT_TRUE(written.contains("D\xc3\xa4mpfung")) << written.constData();
        }
    }
    // Without its mark, UTF-16 is not told from other bytes, and the parser's word stands.
    QDomDocument document;
    // The declaration is added as single bytes in front of the two-byte text, so no mark stands at
    // the start.
    EXPECT_FALSE(ZDomUtil::setContent(
        document,
        QTextCodec::codecForName("UTF-16LE")->fromUnicode(body).prepend("<?xml version='1.0' encoding='UTF-8'?>")));
}

// Qt's parser marks the end of its input with the noncharacters U+FFFE and U+FFFF, and took one garbled into a file for
// the end of it: "unexpected end of file", of a file that goes on.
TEST(DomUtil, NamesANoncharacterThatQtsParserTakesForTheEnd)
{
    // Columns count characters, not bytes: in the first case <b>Dämp takes seven columns, so the
    // fault is in the eighth, although ä has two bytes. The literal is split there because the f
    // of the next word is a hexadecimal digit.
    const struct
    {
        QByteArray xml;
        QString message;
        int line;
        int column;
    } cases[] = {
        {"<a>\n<b>D\xc3\xa4mp\xef\xbf\xbe"
         "fung</b></a>",
         "the character U+FFFE, which XML cannot hold", 2, 8},
        {"<a>\n  <b x='1\xef\xbf\xbf'/></a>", "the character U+FFFF, which XML cannot hold", 2, 10},
        {"<!-- \xef\xbf\xbe -->\n<a/>", "the character U+FFFE, which XML cannot hold", 1, 6},
        // Other faults keep the parser's word, also where such a character comes after them.
        {"<a>\n<b></c>\xef\xbf\xbe</a>", "tag mismatch", 2, 7},
        {"<a>\n<b>", "unexpected end of file", 2, 4},
    };
    for (const auto &c : cases) {
        QDomDocument document;
        QString message;
        int line = 0;
        int column = 0;
        EXPECT_FALSE(ZDomUtil::setContent(document, c.xml, &message, &line, &column)) << c.xml.constData();
        EXPECT_EQ(message, c.message) << c.xml.constData();
        EXPECT_EQ(line, c.line) << c.xml.constData();
        EXPECT_EQ(column, c.column) << c.xml.constData();
    }
    QString why;
    QDomDocument document;
    EXPECT_FALSE(ZDomUtil::readFile(document, writeFile("garbled.xml", "<a>x\xef\xbf\xbe</a>"), &why));
    // readFile() joins the message and the position into one text.
    EXPECT_EQ(why, "the character U+FFFE, which XML cannot hold at line 1, column 5");
}

TEST(DomUtil, OpensTheDeviceIfNeedBe)
{
    QByteArray xml = "<a>text</a>";
    QBuffer buffer(&xml);
    QDomDocument document;
    // The buffer has not been opened, which is left to setContent().
    ASSERT_TRUE(ZDomUtil::setContent(document, &buffer));
    EXPECT_EQ(document.documentElement().text(), "text");
    // The cast makes the argument a device pointer, so that this overload is the one called with
    // null.
    EXPECT_FALSE(ZDomUtil::setContent(document, static_cast<QIODevice *>(nullptr)));
}

namespace {

// The measure for toXml(): the document as Qt writes it, in the encoding that it declares.
QByteArray savedByQt(const QDomDocument &document)
{
    QByteArray bytes;
    QTextStream stream(&bytes);
    document.save(stream, 4, QDomNode::EncodingFromDocument);
    // The stream keeps text in its own buffer, so without this the returned bytes could lack the
    // end or be empty.
    stream.flush();
    return bytes;
}

} // namespace

TEST(DomUtil, WritesAsQtDoesWithTheAttributesInOrder)
{
    // Mixed content, where added white space would change the text, and what needs escaping.
    const QByteArray oneAttributeEach =
        "<?xml version='1.0' encoding='ISO-8859-1'?>\n"
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x.dtd\">"
        "<html><!-- a note - --><body class='a\"b&amp;c&lt;&#10;d&#9;e'>"
        "<p>one <b>two</b> <i>three</i><br/>four ]]&gt; &quot;\xe4\xe9&quot;</p>"
        "<style type='text/css'><![CDATA[p > b { }]]></style><div><p/><!--x--></div>text</body></html>";
    QDomDocument document;
    ASSERT_TRUE(document.setContent(oneAttributeEach));
    // The euro sign has no place in ISO-8859-1, so it must be written as a reference by its
    // number.
    document.documentElement().appendChild(document.createTextNode(QStringLiteral("\u20ac")));
    EXPECT_EQ(ZDomUtil::toXml(document, 4), savedByQt(document));
    EXPECT_TRUE(ZDomUtil::toXml(document, 4).contains("&#x20ac;")) << "not in ISO-8859-1";

    // UTF-8 takes a character beyond 16 bits as it is, where a reference to each half would be no XML.
    QDomDocument wide;
    QDomElement paragraph = wide.createElement(QStringLiteral("p"));
    // U+1F600 takes two 16-bit units in a QString but must come out as the single four-byte
    // sequence F0 9F 98 80.
    paragraph.appendChild(wide.createTextNode(QStringLiteral("\U0001F600 \u00e4")));
    wide.appendChild(paragraph);
    EXPECT_EQ(ZDomUtil::toXml(wide, 4), "<p>\xf0\x9f\x98\x80 \xc3\xa4</p>\n");

    QDomDocument many;
    QDomElement element = many.createElement(QStringLiteral("e"));
    // Set out of order on purpose; the writer must sort them by name.
    for (const char *name : {"src", "alt", "class", "width", "b"})
        element.setAttribute(QLatin1String(name), QLatin1String(name));
    many.appendChild(element);
    EXPECT_EQ(ZDomUtil::toXml(many, 4), "<e alt=\"alt\" b=\"b\" class=\"class\" src=\"src\" width=\"width\"/>\n");
}

// A form feed or a byte 0 pasted into a title would make the whole file unreadable; Qt's own writer drops it.
TEST(DomUtil, WritesNoCharacterThatXmlCannotHold)
{
    // Control characters, a zero, a noncharacter and half of a surrogate pair, with tab, line feed
    // and carriage return between them, which XML does allow and which must stay.
    const QString pasted = QString("a\x0c"
                                   "b\x01")
                         + QChar(0) + QChar(0xFFFE) + "\t\n\r" + QChar(0xD800) + "\u00e4";
    EXPECT_EQ(ZDomUtil::withoutForbiddenCharacters(pasted), QString("ab\t\n\r\ufffd\u00e4"));
    // With a replacement given, each dropped character leaves one U+FFFD. The lone surrogate turns
    // into U+FFFD in either case.
    EXPECT_EQ(ZDomUtil::withoutForbiddenCharacters(pasted, QChar::ReplacementCharacter),
              QString("a\ufffd"
                      "b\ufffd\ufffd\ufffd\t\n\r\ufffd\u00e4"));
    // A complete surrogate pair is an ordinary character and is not to be split.
    EXPECT_EQ(ZDomUtil::withoutForbiddenCharacters("\U0001F600"), "\U0001F600");
    // A U+FEFF at the start was taken for a byte order mark and left out: "\uFEFF900", which cannot be read as a
    // frequency, became one that can.
    const QString marked = QChar(QChar::ByteOrderMark) + QString("900");
    EXPECT_EQ(ZDomUtil::withoutForbiddenCharacters(marked), marked);

    QDomDocument document;
    QDomElement title = document.createElement("title");
    // The attribute, the text, the CDATA section and the comment each get a forbidden character,
    // since each is written in its own way.
    title.setAttribute("alt", "Ro\x0cof");
    title.appendChild(document.createTextNode("Ro\x0bof"));
    title.appendChild(document.createCDATASection("p\x01 > b"));
    title.appendChild(document.createComment("note\x02"));
    document.appendChild(title);
    const QByteArray written = ZDomUtil::toXml(document, 4);
    EXPECT_EQ(written, "<title alt=\"Roof\">Roof<![CDATA[p > b]]><!--note-->\n</title>\n");
    QDomDocument read;
    // The aim of the dropping: what was written can be read again.
    EXPECT_TRUE(ZDomUtil::setContent(read, written));
}

TEST(DisplayText, FollowsTheLocaleWithoutGroupsAndGivesSeconds)
{
    const QDateTime time(QDate(2024, 3, 1), QTime(12, 0, 1));
    // The numbers show no separator after the thousands, Finnish has the minus sign U+2212 in
    // place of the hyphen, and the times give seconds although a short format commonly leaves them
    // out.
    const struct
    {
        QLocale locale;
        const char *number;
        const char *dateTime;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "-1250.50", "3/1/24 12:00:01 PM"},
        {QLocale(QLocale::German, QLocale::Germany), "-1250,50", "01.03.24 12:00:01"},
        {QLocale(QLocale::Finnish, QLocale::Finland), "\u22121250,50", "1.3.2024 12.00.01"},
    };
    for (const auto &c : cases) {
        // Lasts for one round of the loop, so each case begins from the locale that was set
        // before.
        const ScopedLocale locale(c.locale);
        EXPECT_EQ(ZDisplayText::number(-1250.5, 2), QString::fromUtf8(c.number)) << c.locale.name();
        EXPECT_EQ(ZDisplayText::dateTime(time), c.dateTime) << c.locale.name();
    }
}

// Summer time in Berlin runs from 01:00Z on 29 March to 01:00Z on 25 October 2026.
TEST(ZoneClock, ShowsInstantsOnTheClocksOfItsZoneAcrossItsTransitions)
{
    const QDateTime springForward({2026, 3, 29}, {1, 0}, Qt::UTC);
    const QDateTime fallBack({2026, 10, 25}, {1, 0}, Qt::UTC);
    // One second apart, the clocks go from 02:59:59 back to 02:00:00 in autumn and from 01:59:59
    // on to 03:00:00 in spring. Only the offset tells the repeated hour of autumn apart.
    const struct
    {
        QDateTime instant;
        const char *shown; ///< On the clocks of Berlin, with their offset from UTC.
    } cases[] = {
        {fallBack.addSecs(-1), "2026-10-25T02:59:59+02:00"},
        {fallBack, "2026-10-25T02:00:00+01:00"},
        {springForward.addSecs(-1), "2026-03-29T01:59:59+01:00"},
        {springForward, "2026-03-29T03:00:00+02:00"},
        {fallBack.addDays(1), "2026-10-26T02:00:00+01:00"},
        {fallBack.addSecs(-1), "2026-10-25T02:59:59+02:00"},
        {QDateTime({1990, 7, 1}, {12, 0}, Qt::UTC), "1990-07-01T14:00:00+02:00"},
    };
    // One clock for all, in this order, so that each offset kept from the instant before must give way.
    ZZoneClock berlin(QTimeZone("Europe/Berlin"));
    for (const auto &c : cases) {
        EXPECT_EQ(berlin.shown(c.instant).toString(Qt::ISODate), c.shown) << c.instant.toString(Qt::ISODate);
        // QDateTime compares instants, so this holds whatever the offset and shows that the time
        // was only restated, not moved.
        EXPECT_EQ(berlin.shown(c.instant), c.instant);
    }
    EXPECT_FALSE(berlin.shown(QDateTime()).isValid());

    ZZoneClock fixed(QTimeZone(5 * 3600 + 1800));
    // 5 · 3600 + 1800 s is +05:30, which turns 01:00Z into 06:30.
    EXPECT_EQ(fixed.shown(fallBack).toString(Qt::ISODate), "2026-10-25T06:30:00+05:30");
    // An invalid zone is this computer's.
    const ScopedTimeZone tokyo("Asia/Tokyo");
    EXPECT_EQ(ZZoneClock().offsetAt(fallBack.toMSecsSinceEpoch()), 9 * 3600);
}

TEST(DisplayText, NamesTheZoneOfAShownTime)
{
    const QDateTime noon({2024, 3, 1}, {11, 0, 1}, Qt::UTC);
    ZZoneClock berlin(QTimeZone("Europe/Berlin"));
    // Expects the form of US English, so the test relies on that being the locale it starts with.
    // 11:00:01Z is 12:00:01 in Berlin, which is on winter time on 1 March.
    EXPECT_EQ(ZDisplayText::zonedDateTime(berlin.shown(noon)), "3/1/24 12:00:01 PM UTC+01:00");
    // An offset of zero is written as UTC alone, without +00:00.
    EXPECT_EQ(ZDisplayText::zonedDateTime(noon.toOffsetFromUtc(0), QLocale::LongFormat),
              "Friday, March 1, 2024 11:00:01 AM UTC");
    // Holds to the end of the test, so the checks in the first locale must come before it.
    const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ZDisplayText::zonedDateTime(berlin.shown(noon)), "01.03.24 12:00:01 UTC+01:00");
}

TEST(NumberText, WritesAsQtDoes)
{
    // The values lie on both sides of the change between plain and exponent form: with six
    // significant digits 123456 stays as it is and 1e6 becomes 1e+06.
    for (const double value : {0.0, -73.123456, 1e6, 123456.0, 1.5e-5, 0.0001, 2.4e9, qInf(), -qInf(), -qQNaN()}) {
        QByteArray text;
        ZNumberText::append(text, value);
        EXPECT_EQ(text, QByteArray::number(value));
    }
    // 1e40 has 41 digits before the point, far more than an ordinary number needs room for.
    for (const double value : {0.0, -0.25, 2400.0000016, 1e40}) {
        QByteArray text;
        ZNumberText::appendFixed(text, value, 6);
        EXPECT_EQ(text, QByteArray::number(value, 'f', 6));
    }
    // Zeros are cut only after the decimal point, so 1130 keeps its last digit. -0.00001 rounds to
    // zero in four decimals and must lose its sign as well.
    const std::pair<double, const char *> trimmed[] = {
        {-3352.0452, "-3352.0452"}, {48.5, "48.5"}, {1130, "1130"}, {-0.00001, "0"}, {15112.84475, "15112.8448"}};
    for (const auto &[value, text] : trimmed) {
        // Starts with text already there, which the trimming must leave alone.
        QByteArray written = "x";
        ZNumberText::appendTrimmedFixed(written, value, 4);
        EXPECT_EQ(written, QByteArray("x") + text) << text;
    }
}

// A linear level far below a unit, as -130 dBm in W (1e-16), would be 0 in 15 decimals.
TEST(NumberText, FixedDecimalsKeepTheSignificantDigitsOfASmallValue)
{
    // At least 15 decimals, and more where six significant digits need them. The first digit of
    // 2.5e-11 is the 11th decimal, and five more make 16; 1e-10 needs 10 + 5 = 15 and so stays at
    // the least. Zero, NaN and infinity have no first digit and get the 15 too.
    const struct
    {
        double value;
        int decimals;
    } cases[] = {{123.0, 15},    {1e-3, 15}, {1e-10, 15},   {2.5e-11, 16}, {2.5e-16, 21},
                 {-2.5e-16, 21}, {0.0, 15},  {qQNaN(), 15}, {qInf(), 15}};
    for (const auto &c : cases)
        EXPECT_EQ(ZNumberText::fixedDecimals(c.value, 15, 6), c.decimals) << c.value;
    EXPECT_EQ(QString::number(2.5e-16, 'f', ZNumberText::fixedDecimals(2.5e-16, 15, 6)), "0.000000000000000250000");
}

TEST(NumberText, ReadsOnlyWholeNumbers)
{
    // White space around the number, a line ending included, and a leading plus are accepted.
    EXPECT_EQ(ZNumberText::toDouble(u" +1.5e3\r\n"), 1500.0);
    // The whole text has to be one number: a second sign, a comma or a second figure spoils it,
    // and 1e999 is refused because it is beyond the range of a double.
    for (const char *text : {"", " ", "1,5", "1 2", "+-1", "1e999", "x"})
        EXPECT_FALSE(ZNumberText::toDouble(text)) << text;
    EXPECT_FALSE(ZNumberText::toFinite(u"nan"));
    // Here text after the number is allowed, unlike above.
    EXPECT_EQ(ZNumberText::leadingNumber(" -2.5 dB"), -2.5);
}

TEST(NumberText, ReadsADecimalCommaAsAFrequencyIs)
{
    // A comma alone is the decimal mark. Where both marks occur, the later one is the decimal mark
    // and the earlier one separates thousands, so 1.234,5 and 1,234.5 are the same number.
    const std::pair<const char16_t *, double> numbers[] = {
        {u"-20,500000", -20.5}, {u"0,5", 0.5},        {u"3.25", 3.25},
        {u"1.234,5", 1234.5},   {u"1,234.5", 1234.5}, {u" 1,5e3 ", 1500},
    };
    for (const auto &[text, value] : numbers)
        EXPECT_EQ(ZNumberText::toFiniteWithAnyDecimalMark(text), value) << QString::fromUtf16(text);
    // A mark that occurs twice with no other after it is ambiguous and is refused, as are a unit
    // behind the number and the words for values that are not finite.
    for (const char16_t *text : {u"", u"x", u"1,2,3", u"1.2.3", u"1,5 ms", u"nan", u",", u"inf"})
        EXPECT_FALSE(ZNumberText::toFiniteWithAnyDecimalMark(text)) << QString::fromUtf16(text);
}

TEST(NameSlip, FindsTheNearestNamesThatANameIsASlipOf)
{
    const QStringList known = {"Name",          "file", "Duration",           "unit",
                               "histogrampage", "head", "unique-frequencies", "entry"};
    // Case costs nothing, and a swap of two neighbouring letters is one slip. A known name in its
    // exact spelling yields no suggestion. Short names tolerate less: ulti is two slips from unit
    // and finds nothing. Singular and plural are matched even where they differ by more letters,
    // as in frequency and frequencies.
    const std::pair<const char *, QStringList> cases[] = {
        {"Name", {}},
        {"name", {"Name"}},          // another case
        {"Unit", {"unit"}},          // another case
        {"fiel", {"file"}},          // swapped
        {"fle", {"file"}},           // dropped
        {"Durration", {"Duration"}}, // added
        {"Duratoin", {"Duration"}},  // swapped
        {"Dration", {"Duration"}},   // dropped
        {"Durtaion", {"Duration"}},  // swapped
        {"DURATON", {"Duration"}},   // dropped, another case
        {"histogrampag", {"histogrampage"}},
        {"hstgrmpage", {}},  // three slips
        {"units", {"unit"}}, // added
        {"uint", {"unit"}},  // swapped
        {"ulit", {"unit"}},  // changed
        {"ulti", {}},        // two slips in a short name
        {"heat", {"head"}},
        {"unique-frequency", {"unique-frequencies"}}, // singular, three letters away
        {"Unique-Frequency", {"unique-frequencies"}},
        {"unique-frequencys", {"unique-frequencies"}},
        {"entries", {"entry"}}, // plural
        {"entrys", {"entry"}},  // added
        {"unique-freq", {}},
        {"notes", {}},
        {"", {}},
    };
    for (const auto &[name, nearest] : cases)
        EXPECT_EQ(ZNameSlip::nearest(name, known), nearest) << name;
    // Both names are one letter away, so both are returned, in the order of the list.
    EXPECT_EQ(ZNameSlip::nearest("fil", {"file", "fill"}), QStringList({"file", "fill"}));
    // An exact match ends the matter, although file is only one letter away.
    EXPECT_EQ(ZNameSlip::nearest("fill", {"file", "fill"}), QStringList());
}

TEST(Wait, EndsWithTheSignalTheTimeOrTheSender)
{
    // On the heap, because the last wait needs its sender deleted while it is running.
    auto *timer = new QTimer;
    // The timer has not been started, so only the time limit can end this wait.
    EXPECT_FALSE(ZWait::forSignal(timer, &QTimer::timeout, 1));

    int ticks = 0;
    // Connected before the wait below, so that the count has risen by the time the condition is
    // tested; Qt calls slots in the order of their connection.
    QObject::connect(timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer->start(1);
    EXPECT_TRUE(ZWait::forSignal(timer, &QTimer::timeout, 20'000));
    const auto fiveTicks = [&ticks] { return ticks >= 5; };
    EXPECT_TRUE(ZWait::until(timer, &QTimer::timeout, fiveTicks, 20'000));
    EXPECT_GE(ticks, 5);

    timer->stop();
    // Runs only once the wait below turns the event loop, so the sender disappears in the middle
    // of it.
    QTimer::singleShot(0, [timer] { delete timer; });
    // The limit is so long that a wait which missed the deletion would show as a test that hangs.
    EXPECT_FALSE(ZWait::forSignal(timer, &QTimer::timeout, 1'000'000));
}

TEST(ConnectionGroup, EndsItsConnections)
{
    QObject sender;
    int calls = 0;
    {
        // The inner block ends the group's life before the second change, while the sender lives
        // on. That no further call comes is therefore the group's doing.
        ZConnectionGroup group;
        group << QObject::connect(&sender, &QObject::objectNameChanged, [&calls] { ++calls; });
        sender.setObjectName("connected");
    }
    // The name must differ from the one before, since Qt emits the signal only on a change and the
    // check would otherwise prove nothing.
    sender.setObjectName("disconnected");
    EXPECT_EQ(calls, 1);
}
