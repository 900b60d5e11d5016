/*
 * Adds the columns page, found and href to the current QTest data function, then one row per case.
 * A row's href is the base the browser should take; a null href means there is none. The cases
 * cover raw-text and escapable elements, the edge forms of comments, attributes holding markup,
 * templates, foreign content with its HTML integration points, and a select's parser rules.
 */
#pragma once
// Pages and the base a browser finds in them: the first <base href> its tokenizer and tree builder
// make an HTML element of the document. The same words as text, raw text, an attribute's value, a
// template's content, foreign content or a tag a <select> drops are no base. Shared by the test of the
// scanner and the one that asks the web engine.
#include <QByteArray>
#include <QtTest>

namespace nv::test {

inline void addPageBaseCases()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("href");
    // QByteArray(nullptr) is empty, so a row with no base expects an empty href along with found
    // false.
    auto row = [](const char* name, const QByteArray& page, const char* href) {
        QTest::newRow(name) << page << (href != nullptr) << QByteArray(href);
    };
    row("in the head", "<html><head><base href=\"css/\"></head>", "css/");
    row("in a textarea", "<body><textarea><base href=\"http://h/\"></textarea>", nullptr);
    // Tag names match in any letter case, and a blank before the end tag's '>' still closes the
    // textarea.
    row("in a TEXTAREA, then a real one", "<TEXTAREA name=t><base href=no/></TEXTAREA ><base href=yes/>", "yes/");
    // </textareax> is not the end tag, so everything up to </textarea> stays text and nothing
    // follows it.
    row("a textarea's end tag only by its whole name", "<textarea></textareax><base href=no/></textarea>", nullptr);
    row("in the title", "<head><title><base href=\"no/\"></title></head>", nullptr);
    row("in a style", "<style>/* <base href=no/> */</style>", nullptr);
    row("in a script", "<script>d.write('<base href=no/>')</script>", nullptr);
    row("in a noscript, xmp, iframe",
        "<noscript><base href=a/></noscript><xmp><base href=b/></xmp><iframe><base href=c/></iframe>", nullptr);
    row("in a comment", "<!-- <base href=no/> -->", nullptr);
    // <!--> closes at once as an empty comment, as <!---> does in the next row, so the tag after
    // it is markup.
    row("after an empty comment", "<!--><base href=yes/>", "yes/");
    row("after an empty comment of three dashes", "<!---><base href=yes/>", "yes/");
    row("after a comment closed by --!>", "<!-- x --!><base href=yes/>", "yes/");
    // A --! not followed by '>' leaves the comment open, so the first base is still inside the
    // comment.
    row("in a comment after a lone --!", "<!-- --! <base href=no/> --><base href=yes/>", "yes/");
    row("in a comment of dashes", "<!-- x ---- <base href=no/> --->", nullptr);
    row("in a bogus comment", "<?php <base href=no/> ?><! x <base href=n2/> >", nullptr);
    row("in srcdoc", "<iframe srcdoc=\"<base href='http://h/'>\"></iframe>", nullptr);
    row("in an attribute holding '>'", "<img alt='a > <base href=no/>' src=x.png><base href=yes/>", "yes/");
    row("in an end tag's attribute", "</p title='<base href=no/>'>", nullptr);
    row("in a template", "<template><base href=no/></template><base href=yes/>", "yes/");
    // plaintext never ends, so everything after it is text.
    row("after plaintext", "<plaintext><base href=no/>", nullptr);
    row("an unclosed tag", "<base href=no/", nullptr);
    // The first <base> that has an href wins, and within that tag the first href attribute counts;
    // a base carrying only target is passed over.
    row("the first href counts", "<base target=_top><base href=one/ href=two/><base href=three/>", "one/");
    row("a '<' of the text", "a < b <base href=yes/>", "yes/");
    row("a script's comment-like part ends at the script's end",
        "<script><!-- var a; </script><base href=yes/>", "yes/");
    // Inside a script's <!-- part, a <script> opens a double-escaped part that its </script> only
    // leaves. The first base is therefore still script text, and only the next </script> ends the
    // script.
    row("a script in a script's comment-like part does not end it",
        "<script><!--<script></script><base href=no/></script><base href=yes/>", "yes/");
    row("a double-escaped script ends its escape at -->",
        "<script><!--<SCRIPT>--></script><base href=yes/>", "yes/");
    row("an empty comment in a script escapes nothing",
        "<script><!--><script></script><base href=yes/>", "yes/");
    row("in svg", "<svg><base href=no/></svg><base href=yes/>", "yes/");
    row("in math", "<math><mrow><base href=no/></mrow></math>", nullptr);
    row("in svg's foreignObject (HTML again)", "<svg><foreignObject><base href=yes/>", "yes/");
    row("in svg after its foreignObject", "<svg><foreignObject><p>x</p></foreignObject><base href=no/></svg>", nullptr);
    row("in math's mi (HTML again)", "<math><mi><base href=yes/></mi></math>", "yes/");
    // A <p> inside svg breaks out of foreign content, so the base after it is HTML.
    row("after an element that ends svg", "<svg><p><base href=yes/>", "yes/");
    row("after a self-closed svg", "<svg/><base href=yes/>", "yes/");
    row("svg's style is not raw text", "<svg><style></svg><base href=yes/>", "yes/");
    row("svg's CDATA section", "<svg><![CDATA[<base href=no/>]]></svg>", nullptr);
    row("in a select", "<select><base href=no/></select><base href=yes/>", "yes/");
    row("after an input that ends a select", "<select><input><base href=yes/>", "yes/");
    row("a title in a select is dropped, not text", "<select><title></select><base href=yes/>", "yes/");
    row("a script in a select", "<select><script>'<base href=no/>'</script></select>", nullptr);
    // An unquoted value takes in the '/', so the svg tag is not self-closed and the base stays
    // inside svg.
    row("an unquoted value ending in '/' is no self-closing", "<svg class=x/><base href=no/></svg>", nullptr);
}

} // namespace nv::test
