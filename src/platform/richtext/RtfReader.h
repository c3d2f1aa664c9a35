#pragma once

// Our own reader of rich text (RTF) documents into a QTextDocument, for lesson documents.
//
//   QTextDocument &doc = *pane->document();
//   RtfReader::read(bytes, doc);   // never throws; what cannot be read is left out
//
//   RtfReader::Limits limits;      // or with limits of its own, and what came of them
//   const RtfReader::Outcome o = RtfReader::read(bytes, doc, limits);
//   if (o.textLimitReached) ...    // reading stopped after limits.maxTextCharacters
//
//   QFile file(path);              // or as it comes, a piece at a time
//   file.open(QIODevice::ReadOnly);
//   RtfReader::read(file, doc, limits);
//
// Read as it comes, a document takes the memory of what it shows, whatever the size of its
// file: a picture's data is kept (as bytes, not the hexadecimal the file holds) only while the
// picture is read and decoded, and what is not shown (a picture's second copy, a skipped
// destination) is passed over as it is read, never held.
//
// It shows the text of the body with its paragraphs (\par), line breaks (\line), tabs, bold,
// italic, underline, strike-through, superscript and subscript (\super, \sub, \up, \dn),
// highlight (\highlight) and character background (\chcbpat, \cb), sizes (\fs), fonts (\f from
// \fonttbl), colours (\cf from \colortbl), paragraph alignment, indents (\li, \ri, \fi) and
// the space above and below a paragraph (\sb, \sa; \sbauto, \saauto as word processors space;
// added together where two paragraphs meet, and kept at a cell's edges), line spacing (\sl
// with \slmult: a multiple of the line, at least a height, or exactly one), tab stops (\tx
// with \tqc, \tqr, \tqdec; leaders are not drawn) and the distance between the stops after
// them (\deftab),
// 8-bit characters (\'hh, or the bytes as they are) in the code page of their font's
// \fcharset or \cpg, else the document's (\ansicpg, Windows-1252 where it names none), for
// every code page Qt's decoders know, two-byte ones included; the Symbol font's letters as
// the Unicode letters they are (a Greek alpha, not an "a"), in the document's own font, and a
// font named for its code page ("Arial Cyr") shown as the font itself; Unicode characters
// (\uN with their \ucN fallbacks) and the usual named characters (\emdash, \rquote, ...);
// hidden text (\v) is not shown. A field shows its result (\fldrslt, even when marked \*),
// such as a link's text.
//
// Pictures (\pict, alone or in \shppict; the \nonshppict copy is skipped) are shown where they
// stand at the size the document gives (\picwgoal, \pichgoal, \picscalex, \picscaley): PNG,
// JPEG and bitmaps (\pngblip, \jpegblip, \dibitmap, \wbitmap with \picbpp or \wbmbitspixel and
// \picwbpl or \wbmwidthbytes), their data in hex or \bin, each decoded at the size it is
// shown and at 8 bits a channel (a camera's photograph shown small takes little memory). A
// shape (\shp, bare or as a SHAPE field's result) shows its picture once, inline where it is
// anchored: its own (pib), or where that is empty the picture it is filled with (fillBlip),
// else its \shprslt; a text box's paragraphs (\shptxt) show there in a frame of the shape's
// width, with its line and fill, as do word art's words (gtextUNICODE), and a filled
// rectangle with nothing in it shows as a block of its colour (its \shprslt, the same words
// for other readers, is then not shown); a picture in a shape takes the shape's size (\shpright - \shpleft by
// \shpbottom - \shptop), whatever goal and scale it gives itself. A PNG or JPEG is read as what its first
// bytes say it is, whichever of the two it is named. A picture this reader
// cannot draw (metafiles, damaged data such as a PNG chunk that claims more bytes than the
// picture holds, or one past the limits) shows as an empty frame of its size. Pictures are
// image resources of the document, named in a scheme of their own ("rtf-picture:N"), never
// by anything the document says.
//
// Tables (\trowd, \cellx, \intbl, \cell, \row) become QTextTables with the columns' widths,
// the columns made from every row's cell edges (a cell merged across columns, written as a
// wider cell or with \clmgf and \clmrg, spans the columns its edges cover), the cells' borders (\clbrdrt/l/b/r with \brdrw, \brdrcf; \brdrnone) and shading (\clcbpat,
// \clcfpat, \clshdng); the character formats a row's cells set do not run on past the row.
// A table nested in a cell is shown inside that cell, its cells separated by tabs.
//
// List items keep the numbers and bullets the document writes (\listtext, \pntext); where
// it writes none, they are numbered from the list's definition (\ls and \ilvl with
// \listtable and \listoverridetable, or an item's own {\*\pn ...}), counted by the list
// across its overrides (a sub-list written as an override of its own goes on from its list)
// unless an override starts a level again (\listoverridestartat in its \lfolevel). An item
// whose level shows no number and nothing after it (an outline's heading) shows only its
// text, even where the document writes a tab for its number. A number the document writes
// with no look of its own is drawn in its paragraph's (a heading's number in the heading's
// size and weight). A bullet written as a
// symbol font's character (the Symbol font's \'b7, its private U+F0B7, a Wingdings square)
// shows as the bullet it stands for, so no symbol font is needed: one this reader does not
// know is the level's own (a disc, a circle, a square, in turn).
//
// Footnotes and endnotes ({\*\footnote ...}, \ftnalt) keep their marks (\chftn) where the
// author put them and show after the text, footnotes first, numbered as their marks (\ftnnar,
// \aftnnrlc, ...); the first section's header and footer (\header, \footer, or of the first,
// right or left pages) show once, before the text and after the notes.
//
// Embedded objects, field instructions, the document's own information and every other "\*"
// destination are skipped: the reader never fetches, opens or runs anything a
// document names (a linked picture is not shown). Unknown control words are ignored,
// unbalanced braces are tolerated, and the work is bounded on any input (what is nested more
// than kMaxDepth groups deep is left out, text included; numbers are clamped; a table has at
// most kMaxColumns columns; decoded pictures take at most Limits::maxPictureBytes together, and
// their data as it is read Limits::maxPictureDataBytes). So is the height the document is laid
// out at: the reader estimates it as it reads (never below it, at Limits::narrowestWidth or
// wider), and a document that would pass Limits::maxHeight ends where it does, at the end of
// a paragraph or a table row, with a plain note (kHeightNote) that the rest is not shown.
//
// Text in the automatic colour (\cf0, or no \cf) takes the pane's text colour
// (QPalette::Text); text with no \f takes the document's default font family. Sizes are
// always set: 12 pt where the document gives none, as rich text defines.

#include <QByteArray>
#include <QtGlobal>
#include <atomic>

class QIODevice;
class QTextDocument;

class RtfReader
{
public:
    static constexpr int kMaxDepth = 200;
    static constexpr int kDefaultHalfPoints = 24; // 12 pt
    static constexpr int kMaxColumns = 63;        // cells past it join the row's last cell
    static constexpr int kCellCharacters = 16;    // a table cell counts as this much text

    // What one reading may take.
    struct Limits
    {
        // Characters of text laid out (a paragraph end is one), each table cell counting as
        // kCellCharacters; reading stops there (Outcome::textLimitReached).
        qint64 maxTextCharacters = 2'000'000;
        // Bytes the pictures kept take together, each decoded at the size it is shown (no
        // larger than its own) with 8 bits a channel at most; a picture that would pass it
        // is shown as an empty frame (Outcome::pictureLimitReached).
        qint64 maxPictureBytes = 256LL * 1024 * 1024;
        // Bytes of picture data kept as the document is read, all its pictures together, as
        // bytes (a file holds them in hexadecimal, twice as many); what is passed over (a
        // picture's second copy, a skipped destination) counts nothing. Reading stops where
        // it is reached (Outcome::pictureDataLimitReached).
        qint64 maxPictureDataBytes = 256LL * 1024 * 1024;
        // The longest side of a picture decoded; a larger one is shown as an empty frame.
        int maxPictureSide = 12000;
        // How tall the document may be laid out, in pixels, as the reading estimates it (an
        // estimate never below the height Qt lays it out at, at narrowestWidth or wider):
        // reading stops at the end of the paragraph or table row that passes it, and a plain
        // note at the document's end (kHeightNote) says the rest is not shown
        // (Outcome::heightLimitReached). Qt lays a document with no page height out on pages
        // of 8,388,607 pixels (INT_MAX / 256): a line laid out across that height holds the
        // window for good (Qt moves it to a next page, which is the same page, over and over),
        // so this stays well under it.
        double maxHeight = 6'500'000;
        // The narrowest text width the document is laid out at, in pixels: the lesson pane's
        // at its designed size (481 pixels, less its frame, scroll bar and margins), and some
        // room besides.
        double narrowestWidth = 400;
        // When given, looked at as the reading goes: once it is true the reading stops at its
        // next step (Outcome::stopped), as when whoever wanted the document has given it up.
        const std::atomic<bool> *stop = nullptr;
    };

    // What a reading came to.
    struct Outcome
    {
        qint64 textCharacters = 0;            // characters of text laid out, cells counted in
        bool textLimitReached = false;        // the text past Limits::maxTextCharacters is left out
        int pictures = 0;                     // pictures shown
        qint64 pictureBytes = 0;              // the bytes they take, empty frames included
        int framedPictures = 0;               // pictures shown as empty frames
        bool pictureLimitReached = false;     // some of them for want of Limits::maxPictureBytes
        bool stopped = false;                 // Limits::stop: the document is not whole
        qint64 pictureDataBytes = 0;          // the bytes of picture data kept
        bool pictureDataLimitReached = false; // reading stopped at Limits::maxPictureDataBytes
        double height = 0;                    // the estimated height of what was read, pixels
        bool heightLimitReached = false;      // the rest past Limits::maxHeight is left out
    };

    // The note shown at the end of a document cut at Limits::maxHeight, in the plain look.
    static constexpr const char *kHeightNote =
        "(The rest of this document is not shown: it is too long to lay out.)";

    // True when the bytes begin "{\rtf": the only sign of a rich text document.
    static bool isRichText(const QByteArray &bytes);

    // Replaces the document's content with the document in rtf, within the default limits.
    static void read(const QByteArray &rtf, QTextDocument &doc);

    // The same within the limits given.
    static Outcome read(const QByteArray &rtf, QTextDocument &doc, const Limits &limits);

    // The same, the document read from in as it comes, a piece at a time, from where in
    // stands to its end. A failure to read ends the document there: in's error says so.
    static Outcome read(QIODevice &in, QTextDocument &doc, const Limits &limits);
};
