/*
 * Checks how a report template is read, filled, rendered and saved. Static helpers are called
 * directly on small parsed elements, while whole templates go through a fixture that loads them,
 * renders them or writes them back, and compares the outcome as canonical XML. Cases on the
 * fixture share its document, report, images and errors: a second load replaces the pages of the
 * first, but messages gather until a case clears them. Values for the tokens are the optional
 * second argument of load, and without them the tokens stay in the text as written.
 */
#include "core/types/zunits.h"
#include "graphics/scene/zgraphicsscene.h"
#include "report/pages/ztrtspectrumpage.h"
#include "report/pages/ztrtstandardpage.h"
#include "report/ztrtfiles.h"
#include "report/ztrthtmlcontent.h"
#include "tests/report/reportfixtures.h"

#include <QBuffer>
#include <QFile>

namespace {

// The text lands unescaped between single quotes, so it must hold no apostrophe, ampersand or
// less-than sign.
QDomElement withAttribute(const char *text)
{
    // Starting from a QByteArray makes the plus signs join text; two plain character pointers
    // could not be added.
    return parseXml(QByteArray("<e a='") + text + "'/>");
}

TEST(TemplateElement, FindsVariableTokens)
{
    // Names come in the order of their first appearance, without repeats, and keep a closing #. In
    // the third text the percent sign after AB is used up as its end, so CD has no opening sign
    // left; the doubled signs of the fourth give each name its own pair.
    const std::pair<const char *, QStringList> cases[] = {
        {"%B_1% %AB#% %B_1% %AB%", {"B_1", "AB#", "AB"}},
        {"%LIMIT10% %A% %Ab% %AB_% %_AB% %1AB%", {}},
        {"%AB%CD%", {"AB"}},
        {"%%AB%%CD%", {"AB", "CD"}},
    };
    for (const auto &[text, names] : cases)
        EXPECT_EQ(ZTrtObject::findVariableTokens(text), names) << text;
}

TEST(TemplateElement, ReadsFlagsAndNumbers)
{
    for (const char *text : {"YES", "On", "true", "2"})
        EXPECT_TRUE(ZTrtObject::testBoolean(withAttribute(text), "a", false)) << text;
    // An attribute that is present but not understood counts as false although the default passed
    // here is true. The default applies where the attribute is missing, as on the null element
    // below.
    for (const char *text : {"", "0", "-3", "y"})
        EXPECT_FALSE(ZTrtObject::testBoolean(withAttribute(text), "a", true)) << text;
    EXPECT_TRUE(ZTrtObject::testBoolean({}, "a", true));

    // Column number is the result of numericOrAuto with 1 for AUTO and 7 as fallback; integer is
    // that of boundedInteger with default 7 and limits -5 and 100. Fractions are cut towards zero,
    // so 12.9 gives 12 and -1.5 gives -1, and 1e30 is held at 100 instead of overflowing. To
    // boundedInteger AUTO is no number, hence 7.
    const struct
    {
        const char *text;
        double number;
        int integer;
    } cases[] = {
        {"AUTO", 1, 7}, {"12.9", 12.9, 12}, {"-1.5", -1.5, -1},  {"12,5", 7, 7},       {"", 7, 7},
        {"nan", 7, 7},  {"inf", 7, 7},      {"1e30", 1e30, 100}, {"-1e30", -1e30, -5},
    };
    // German writes a decimal comma. Were the numbers read by the current locale, 12,5 would be
    // accepted and 12.9 would not mean the same, so this pins the reading to the point.
    const ScopedLocale german(QLocale::German);
    for (const auto &c : cases) {
        EXPECT_EQ(ZTrtObject::numericOrAuto(withAttribute(c.text), "a", 1, 7), c.number) << c.text;
        EXPECT_EQ(ZTrtObject::boundedInteger(withAttribute(c.text), "a", 7, -5, 100), c.integer) << c.text;
    }
}

TEST(TemplateElement, ChoosesThePrefixThatLeavesAtLeastTen)
{
    // The scale is a power of ten. At 4, 10000 is 10 k, which is enough; at 3.9 it would be about
    // 7.9 k, so no prefix is used. At 0, 1 becomes 1000 m, and at -6 the micro prefix would leave
    // just 1, so n is chosen. Beyond the largest prefix the answer stays at Y.
    const std::pair<double, const char *> cases[] = {
        {4, "k"}, {3.9, ""}, {1, ""}, {0, "m"}, {-2, "m"}, {-6, "n"}, {-11, "p"}, {-14, "f"}, {1e300, "Y"},
    };
    for (const auto &[scale, symbol] : cases) {
        const emsi_unit *prefix = ZTrtObject::prefixForScale(scale);
        // Stops the case on null, because the next lines dereference the pointer.
        ASSERT_TRUE(prefix) << scale;
        EXPECT_EQ(prefix->symbol.toString(), symbol) << scale;
        // Compares addresses, not symbols: the scale given for a prefix has to lead back to the
        // very same entry.
        EXPECT_EQ(ZTrtObject::prefixForScale(ZTrtObject::scaleForPrefix(*prefix)), prefix);
    }
    // Even the smallest prefix, 10 to the power -24, would leave 1 here, so there is none to
    // return and the answer is null.
    EXPECT_FALSE(ZTrtObject::prefixForScale(-24));
}

TEST(TemplateElement, InsertsMarkupBeforeAChildOrAtTheEnd)
{
    ZTrtHtmlContent content;
    content.setTemplate(parseXml("<c>a<b/></c>"));
    QDomElement parent = parseXml("<p><x><y/></x></p>");
    ZTrtAssembly::insertHtmlContent(parent, parent.firstChild(), &content);
    // The reference node y is a child of x, not of parent, so the markup goes to the end of
    // parent. Using the same content twice also shows that insertion leaves its template intact.
    ZTrtAssembly::insertHtmlContent(parent, parent.firstChildElement("x").firstChild(), &content);
    EXPECT_EQ(canonical(parent), "<p>a<b/><x><y/></x>a<b/></p>");
}

using TemplateDocument = ReportTest;

TEST_F(TemplateDocument, SubstitutesValuesThenDefaultsThenNothing)
{
    // Covers the three sources of a token's text: AA has a given value, BB falls back on its
    // default, and CC has neither and becomes empty. The variable without a name must not hinder
    // the load.
    const QByteArray text = R"(<trt>
        <variable name="BB" default="fallback">Described</variable><variable default="nameless"/>
        <custompage><content>%AA%%BB%,%CC%,%AA#%</content></custompage></trt>)";

    ASSERT_TRUE(load(text));
    EXPECT_EQ(render().text(), "%AA%%BB%,%CC%,%AA#%");

    // Passing values is what turns substitution on, defaults included. Markup in a value becomes
    // elements of the page, while the lone less-than sign of UNUSED does no harm, since no token
    // calls for it.
    ASSERT_TRUE(load(text, {{"AA", "<b>ü</b>"}, {"AA#", "1"}, {"UNUSED", "<"}}));
    EXPECT_EQ(canonical(pageBlock(render().firstChildElement(), "content")),
              "<div class='block content'><b>ü</b>fallback,,1</div>");

    // The map is taken before the document is destroyed and read afterwards, so its entries must
    // not depend on the document. AA and AA# have separate keys but share the name AA; the #
    // survives as m_raw. The empty key comes from the variable without a name.
    const QMap<QString, ZTrtVariable> variables = document->variables();
    document.reset();
    EXPECT_EQ(variables.keys(), QStringList({"", "AA", "AA#", "BB", "CC"}));
    EXPECT_TRUE(variables["AA#"].m_raw);
    EXPECT_EQ(variables["AA#"].m_name, "AA");
    EXPECT_EQ(variables["BB"].m_description, "Described");
    EXPECT_FALSE(variables["CC"].m_defined);
}

TEST_F(TemplateDocument, KeepsTheEncodingOfALatin1Template)
{
    // Latin-1 has a byte for the first character but none for the other two, which can be kept in
    // such a file just as character references. The bytes E4 and FC side by side prove that the
    // encoding stayed, and the second load that nothing was lost.
    const QString value = "ü€😀";
    ASSERT_TRUE(
        load("<?xml version='1.0' encoding='ISO-8859-1'?><trt><titlepage><title>\xE4%AA%</title></titlepage></trt>",
             {{"AA", value}}));
    EXPECT_EQ(render().text(), "ä" + value);

    const QByteArray bytes = saved();
    EXPECT_TRUE(bytes.contains("\xE4\xFC"));
    ASSERT_TRUE(load(bytes));
    EXPECT_EQ(render().text(), "ä" + value);
}

// A form feed pasted into a template, or a control character in an analyser's information, made a report that no
// reader of XML could open, while it was written as one made.
TEST_F(TemplateDocument, WritesAWellFormedReportWhatEverCharactersItsTextsHold)
{
    // A hexadecimal escape takes in every hex digit that follows it, so each one here is followed
    // by a character that is not one. The form feed sits in the template and the 01 in a value,
    // which covers both ways into the report.
    ASSERT_TRUE(load("<trt><titlepage><title>Ro\x0cof %AA%</title></titlepage></trt>", {{"AA", "HF\x01-1"}}));
    render(); // Which checks the file that it writes against its type.
    ASSERT_TRUE(ZTrtFiles::saveDocument(report, "report.html", nullptr));
    EXPECT_TRUE(readFile("report.html").contains("<title>Roof HF-1</title>"));
    EXPECT_TRUE(saved().contains("<title>Roof HF-1</title>"));
}

// A zero byte, as a damaged file holds one, ended the text in which the tokens were looked for: those after it stood
// in the report as written, without a word, and the editor listed none of them.
TEST_F(TemplateDocument, FindsTheTokensAfterAZeroByte)
{
    // The zero byte is added as a single character, because a QByteArray made from a plain literal
    // ends at the first zero.
    const QByteArray text =
        QByteArray("<trt><!-- ") + '\0' + " --><titlepage><title>%AA% %Aa%</title></titlepage></trt>";
    ASSERT_TRUE(load(text));
    EXPECT_EQ(document->variables().keys(), QStringList{"AA"});

    // Messages of the first load are dropped, so that the list compared below holds those of the
    // load with values and the rendering.
    errors.clear();
    ASSERT_TRUE(load(text, {{"AA", "Roof"}}));
    EXPECT_EQ(render().elementsByTagName("h1").at(0).toElement().text(), "Roof %Aa%");
    EXPECT_EQ(errors,
              QStringList{"The template writes %Aa%, which is no token, as the name of a variable is written in "
                          "capitals: it stands in the report as written. The token meant is %AA%."});
}

TEST_F(TemplateDocument, SaysWhyItCannotLoad)
{
    // Each failing step adds one message, and the list at the end depends on this order. A page
    // tag without a handler is reported too, yet that load succeeds. A failed parse leaves the
    // document null instead of keeping the template loaded before it.
    QFile missing("missing.trt");
    EXPECT_FALSE(document->loadTemplateDocument(&missing));
    EXPECT_FALSE(load(""));
    EXPECT_TRUE(load("<trt><markerpage/><notes/></trt>"));
    EXPECT_FALSE(document->isNull());
    EXPECT_FALSE(load("<trt><a/>\n<b></trt>"));
    EXPECT_TRUE(document->isNull());
    EXPECT_FALSE(load("<trt>" + nestedElements() + "</trt>"));
    EXPECT_TRUE(document->isNull());
    // The value is put in first and the result parsed again, so the position counts in the
    // substituted text: 5 characters for the root tag, 3 for the value and 6 for the end tag make
    // column 14.
    EXPECT_FALSE(load("<trt>%AA%</trt>", {{"AA", "<b>"}}));
    EXPECT_TRUE(document->isNull());

    EXPECT_EQ(errors, QStringList({"Could not read template document", "Template document is empty",
                                   "No page handler registered for tag markerpage",
                                   "Error parsing template document on line 2, column 9: tag mismatch",
                                   "Error parsing template document on line 1, column 773: elements nested more "
                                   "than 256 deep",
                                   "Error parsing template (pass 2) document on line 1, column 14: tag mismatch"}));
}

TEST_F(TemplateDocument, RewindsADeviceOnceAndReplacesItsPages)
{
    // One buffer serves all three loads without being touched in between: the second still finds
    // the template, the third fails. One page remains afterwards, so the second load replaced the
    // first page and the failed third removed nothing.
    QBuffer file;
    file.setData("<trt><custompage/></trt>");
    EXPECT_TRUE(document->loadTemplateDocument(&file));
    EXPECT_TRUE(document->loadTemplateDocument(&file));
    EXPECT_FALSE(document->loadTemplateDocument(&file));
    EXPECT_EQ(document->findChildren<ZTrtPage *>().size(), 1);

    document->reset();
    EXPECT_TRUE(document->isNull());
    EXPECT_EQ(document->findChildren<ZTrtPage *>().size(), 0);
}

TEST_F(TemplateDocument, SavesDefinitionsFirstAndCompletesTheFrame)
{
    // Everything is out of order on purpose. Saving puts the variables first, sorted by name, adds
    // the empty head, header and footer, drops the unknown junk, flattens the title to plain text
    // and brings the parts of the page into a fixed order. The root keeps its name, whatever it
    // is.
    ASSERT_TRUE(load(R"(<any><titlepage x="1"><content>c</content><junk/><posttext>z</posttext><title>a<b>b</b></title>
        </titlepage><variable name="BB#" default="2"/><variable name="AA">first</variable></any>)"));
    EXPECT_EQ(canonical(parseXml(saved())),
              "<any><variable name='AA'>first</variable><variable default='2' name='BB#'/><head/><header/><footer/>"
              "<titlepage x='1'><title>ab</title><posttext>z</posttext><content>c</content></titlepage></any>");

    // A value given at load is written as the variable's default, so the saved template carries
    // it; BB got none and gains no attribute.
    ASSERT_TRUE(load("<trt><variable name='BB'/><variable name='AA'/></trt>", {{"AA", "given"}}));
    EXPECT_EQ(canonical(parseXml(saved())),
              "<trt><variable default='given' name='AA'/><variable name='BB'/><head/><header/><footer/></trt>");
}

TEST_F(TemplateDocument, SavesEachFieldOnce)
{
    // A field inside a group moves up to the header, and one inside another field or a pretext
    // stays there and must not be listed again. Center with a capital is not recognised and
    // becomes left, whereas a position holding a token is kept for later substitution.
    EXPECT_EQ(resaved(R"(<header><group><field position="Center" label="">a<field label="in"/></field></group>
                         <pretext><field label="pre"/></pretext><field position="%WHERE%" label="l"/></header>)"),
              "<header><pretext><field label='pre'/></pretext><field position='left'>a<field label='in'/></field>"
              "<field label='l' position='%WHERE%'/></header>");
    // Eight cells are two, label and content, for each of the four fields; a field handled twice
    // would raise the number.
    EXPECT_EQ(document->findChild<ZTrtAssembly *>()->result(images).elementsByTagName("td").size(), 8);
}

TEST_F(TemplateDocument, SaysWhenItCannotSave)
{
    QFile file("saved.trt");
    QFile nowhere("missing/saved.trt");
    // Nothing has been loaded yet, which has a message of its own, distinct from a failed write.
    EXPECT_FALSE(document->saveTemplateDocument(&file));
    ASSERT_TRUE(load("<trt/>"));
    EXPECT_FALSE(document->saveTemplateDocument(&nowhere));
    {
        // The scope confines the full disk to this one save.
        const FullDisk full;
        EXPECT_FALSE(document->saveTemplateDocument(&file));
    }
    EXPECT_EQ(errors, QStringList({"Cannot save empty template document", "Could not save template document",
                                   "Could not save template document"}));
}

TEST_F(TemplateDocument, FramesEveryPageWithHeaderTitleAndFooter)
{
    // The first template is rendered just to be replaced: its header text must not turn up in the
    // second report.
    ASSERT_TRUE(load("<trt><header><field>old</field></header><titlepage/></trt>"));
    render();
    ASSERT_TRUE(load(R"(<trt>
        <head><link href="css/report.css"/><script src="https://example.org/a.js"/></head>
        <header><field label="A">a<i>1</i></field><field position="right">r</field><field label="B"/></header>
        <footer><posttext>end</posttext></footer>
        <titlepage><title>One</title><pretext>pre</pretext><content><img src="logo.png"/></content></titlepage>
        <custompage><content><a href="#top"/><a href="/a"/><a href="mailto:a"/><a href="ftp://a"/><a href="http://a"/>
            <img src="data:,"/><img src=""/><IMG src="ignored.png"><a href="notes.pdf"/></IMG></content></custompage>
        <spectrumpage/></trt>)"));
    // Must be set before render. The template's own markup is carried over as it stands, and IMG
    // in capitals, for one, does not exist in XHTML.
    templateMarkupIsValid = false;
    const QDomElement body = render();

    const QString empty = "<table><tr><th> </th></tr>";
    EXPECT_EQ(
        canonical(body.firstChild()),
        "<div class='assembly page'><div class='page-header'><div class='block pretext'/><div class='block content'>"
        "<div class='field-right'>"
            + empty
            + "<tr><td/><td>r</td></tr></table></div>"
              "<div class='field-center'>"
            + empty
            + "</table></div>"
              "<div class='field-left'>"
            + empty
            + "<tr><td>A</td><td>a<i>1</i></td></tr><tr><td>B</td><td/></tr>"
              "</table></div></div><div class='block posttext'/></div>"
              "<h1 class='page-title'>One</h1><div class='block pretext'>pre</div>"
              "<div class='block content'><img src='logo.png'/></div><div class='block posttext'/>"
              "<div class='page-footer'><div class='block pretext'/><div class='block content'/>"
              "<div class='block posttext'>end</div></div></div>");
    EXPECT_EQ(body.childNodes().size(), 3);
    EXPECT_EQ(body.elementsByTagName("h1").size(), 1);
    EXPECT_EQ(canonical(body.previousSibling()),
              "<head><meta content='text/html; charset=utf-8' http-equiv='Content-Type'/><title>One</title>"
              "<link href='css/report.css'/><script src='https://example.org/a.js'/></head>");
    // Holds the relative references that have to accompany the report, with null images as nothing
    // was drawn for them. Anchors, absolute paths, empty sources and addresses with a scheme stay
    // out. Element names are matched by case, so the source of IMG is passed over, but the link
    // inside it is found.
    EXPECT_EQ(images, (QMap<QString, QImage>{{"css/report.css", {}}, {"logo.png", {}}, {"notes.pdf", {}}}));

    const QByteArray text = report.toByteArray();
    EXPECT_TRUE(text.startsWith("<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Strict//EN' "
                                "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd'>\n"
                                "<html xmlns=\"http://www.w3.org/1999/xhtml\">"))
        << text.constData();
    // An empty script needs its own end tag: read as HTML, a self-closed one stays open and
    // swallows what follows. An img may close itself.
    EXPECT_TRUE(text.contains("a.js\"></script>"));
    EXPECT_TRUE(text.contains("logo.png\"/>"));
}

// A page type for scenes named Note. Its static createTemplateFromScene hides the inherited one
// instead of overriding it, so it takes effect through the class given at registration. For other
// scenes the name test fails first and the element stays untouched.
class NotePage : public ZTrtStandardPage
{
public:
    using ZTrtStandardPage::ZTrtStandardPage;

    static bool createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element)
    {
        return scene->name() == "Note" && ZTrtScenePage::createTemplateFromScene(scene, element);
    }
};

TEST_F(TemplateDocument, GeneratesAPageForEachSceneWithTheRegisteredClasses)
{
    // A tag can be taken once: spectrumpage already has its class, so the call answers false,
    // while notepage is still free.
    EXPECT_FALSE(ZTrtDocument::registerPageClass<ZTrtSpectrumPage>("spectrumpage"));
    EXPECT_TRUE(ZTrtDocument::registerPageClass<NotePage>("notepage"));
    ZGraphicsScene note;
    note.setName("Note");
    note.setAutoAdjustLevel(true);
    ZGraphicsScene other;
    other.setName("Odd");

    const QDomDocument generated = ZTrtDocument::createTemplateFromSceneSetup({&other, &note});
    QDomElement root = generated.documentElement();
    // Takes the first child, which holds the style sheet, off the root, so that the comparison
    // below covers the rest and the sheet can be checked by lines.
    const QStringList sheet = root.removeChild(root.firstChild()).toElement().text().split('\n');
    const QString fields = " fields will show up on every page-->"
                           "<field label='' position='left'><!--add content here--></field>"
                           "<field label='' position='center'><!--add content here--></field>"
                           "<field label='' position='right'><!--add content here--></field>";
    EXPECT_EQ(
        canonical(root),
        "<trt><header><!--header" + fields + "</header><footer><!--footer" + fields
            + "</footer>"
              "<titlepage><title>%RECORDING_TITLE%</title><content><p>%RECORDING_COMMENT%</p></content></titlepage>"
              "<custompage><title>Odd not supported</title><content><p>Sorry, but scenes of type Odd are currently not "
              "supported for report templates.</p></content></custompage><notepage><title>Note</title>"
              "<scaling dynamic='auto' mode='linear' reflevel='auto' unit='0'/></notepage></trt>");

    // One rule per paper width. Both samples fit steps of 1 cm from 10 cm: index 15 gives 25 cm
    // and index 39 gives 49 cm.
    const QStringList widths = sheet.filter("min-width");
    ASSERT_EQ(widths.size(), 40);
    EXPECT_EQ(widths.at(15), "@media print and (min-width: 25cm) { img.scene-graphic { width: 23cm; } }");
    EXPECT_EQ(widths.last(), "@media print and (min-width: 49cm) { img.scene-graphic { width: 45cm; } }");

    // The generated template has to load without a message. Its last page comes from the last
    // scene in the list and must be built as a NotePage, not as its base class.
    ASSERT_TRUE(load(generated.toByteArray()));
    EXPECT_TRUE(dynamic_cast<NotePage *>(document->findChildren<ZTrtPage *>().last()));
    EXPECT_EQ(errors, QStringList());
}

} // namespace
