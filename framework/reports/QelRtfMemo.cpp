/*
 * Prints a memo by turning it into paragraphs of styled runs, then HTML, then a painted text
 * document. AkapityRtf sends RTF through the Czytnik reader and splits other text at line ends.
 * RtfMemoHtml wraps the runs in tags, and PaintRtfMemo lays the result out in a rectangle. Both
 * kinds of memo give the same paragraph structure, so the later steps need not know which one they
 * got.
 */
#include "QelRtfMemo.h"

#include "QelReportEngine.h"
#include "QelRtfTokens.h"
#include "QelText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <cstdlib>

namespace qel {

namespace {

using namespace rtf;

// Encodes one code point in one to three bytes: 0x105 gives C4 85. From 0x10000 up the result is
// empty.
std::string Utf8(std::uint32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// The numeric parameter of a control word token ("b0" -> 0), or `none`.
long Param(const std::string& s, const Tok& t, long none)
{
    // Steps over the backslash and the word: for "\b0" at byte 10 this is 12, the "0". A
    // delimiting space ends the number.
    std::size_t at = t.begin + 1 + t.word.size();
    std::string digits;
    while (at < t.end && (s[at] == '-' || (s[at] >= '0' && s[at] <= '9')))
        digits += s[at++];
    return digits.empty() || digits == "-" ? none : std::strtol(digits.c_str(), nullptr, 10);
}

struct Stan {
    bool bold = false;
    bool italic = false;
    long uc = 1;
};

// Keeps a reference to the memo, which must outlive the reader. The constructor adds an empty
// paragraph because Dodaj writes to the last one.
class Czytnik {
public:
    explicit Czytnik(const std::string& s) : s_(s) { akapity_.emplace_back(); }

    // Hands its paragraphs over by move, so a reader is good for one call.
    std::vector<RtfAkapit> Czytaj()
    {
        const std::vector<Tok> toks = Tokenize(s_);
        std::vector<Stan> stos{Stan{}};
        for (std::size_t k = 0; k < toks.size(); ++k) {
            const Tok& t = toks[k];
            // Fetched anew for each token, because a push may move the stack's storage.
            Stan& st = stos.back();
            switch (t.kind) {
            case TokKind::Open:
                if (IsOpaqueGroup(toks, k)) {
                    // Lands on the closing brace, and the loop then steps past it. If the group
                    // never closes, the rest of the memo is skipped.
                    k = GroupEnd(toks, k);
                    break;
                }
                // The group starts with a copy, so its changes end at its brace: in "{\b a}b" only
                // the "a" is bold.
                stos.push_back(st);
                break;
            case TokKind::Close:
                // The bottom state stays, so surplus closing braces do no harm to the stack.
                if (stos.size() > 1)
                    stos.pop_back();
                break;
            // Line breaks in the RTF source are not text; control words start the paragraphs.
            case TokKind::Newline:
                break;
            case TokKind::Hex: {
                if (Pomin())
                    break;
                Dodaj(HexToText(s_.substr(t.begin + 2, t.end - t.begin - 2)), st);
                break;
            }
            case TokKind::Symbol:
                if (Pomin())
                    break;
                if (t.word == "\\" || t.word == "{" || t.word == "}")
                    Dodaj(t.word, st);
                else if (t.word == "~")
                    Dodaj(" ", st);
                else if (t.word == "_")
                    Dodaj("-", st);
                break;
            case TokKind::Text: {
                std::string tekst = s_.substr(t.begin, t.end - t.begin);
                while (pominac_ > 0 && !tekst.empty()) {
                    // The fallback of a \u character is one byte per count.
                    tekst.erase(0, 1);
                    --pominac_;
                }
                Dodaj(tekst, st);
                break;
            }
            case TokKind::Word:
                Slowo(t, st);
                break;
            }
        }
        // Only trailing blank paragraphs go; those before or between text stay.
        while (!akapity_.empty() && akapity_.back().empty())
            akapity_.pop_back();
        return std::move(akapity_);
    }

private:
    bool Pomin()
    {
        if (pominac_ <= 0)
            return false;
        --pominac_;
        return true;
    }
    void Dodaj(const std::string& tekst, const Stan& st)
    {
        if (tekst.empty())
            return;
        RtfAkapit& a = akapity_.back();
        // Text in the same style joins the previous run, so a word split by hexadecimal characters
        // stays in one piece.
        if (!a.empty() && a.back().Pogrubienie == st.bold && a.back().Kursywa == st.italic)
            a.back().Tekst += tekst;
        else
            a.push_back({tekst, st.bold, st.italic});
    }
    void Slowo(const Tok& t, Stan& st)
    {
        const std::string& w = t.word;
        // Any control word ends the skipping, so a missing fallback does not eat later text.
        pominac_ = 0;
        if (w == "par" || w == "line" || w == "sect" || w == "page" || w == "row")
            akapity_.emplace_back();
        else if (w == "b")
            st.bold = Param(s_, t, 1) != 0;
        else if (w == "i")
            st.italic = Param(s_, t, 1) != 0;
        else if (w == "plain") {
            st.bold = false;
            st.italic = false;
        } else if (w == "uc")
            st.uc = Param(s_, t, 1);
        else if (w == "u") {
            long cp = Param(s_, t, -1);
            if (cp < 0)
                cp += 65536;
            if (cp > 0)
                Dodaj(Utf8(static_cast<std::uint32_t>(cp)), st);
            pominac_ = st.uc;
        } else if (w == "tab" || w == "cell")
            Dodaj(" ", st);
        else if (w == "emdash")
            Dodaj("—", st);
        else if (w == "endash")
            Dodaj("–", st);
        else if (w == "bullet")
            Dodaj("•", st);
        else if (w == "lquote" || w == "rquote")
            Dodaj("'", st);
        else if (w == "ldblquote" || w == "rdblquote")
            Dodaj("\"", st);
        // Any other control word is formatting this printout does not carry.
    }

    const std::string& s_;
    std::vector<RtfAkapit> akapity_;
    long pominac_ = 0;
};

// Leading blanks and line ends are allowed before the RTF header.
bool JestRtf(const std::string& memo)
{
    const std::size_t at = memo.find_first_not_of(" \t\r\n");
    return at != std::string::npos && memo.compare(at, 5, "{\\rtf") == 0;
}

} // namespace

std::vector<RtfAkapit> AkapityRtf(const std::string& memo)
{
    if (JestRtf(memo))
        return Czytnik(memo).Czytaj();
    std::vector<RtfAkapit> akapity;
    std::size_t from = 0;
    // The "<=" also takes the piece after a final line break; an empty one is removed below. An
    // empty memo gives no paragraphs.
    while (from <= memo.size()) {
        std::size_t eol = memo.find('\n', from);
        if (eol == std::string::npos)
            eol = memo.size();
        std::string line = memo.substr(from, eol - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        akapity.emplace_back();
        if (!line.empty())
            akapity.back().push_back({line, false, false});
        from = eol + 1;
    }
    while (!akapity.empty() && akapity.back().empty())
        akapity.pop_back();
    return akapity;
}

QString RtfMemoHtml(const std::string& memo)
{
    QString html;
    for (const RtfAkapit& a : AkapityRtf(memo)) {
        html += QStringLiteral("<p style=\"margin:0\">");
        if (a.empty())
            html += QStringLiteral("&nbsp;");
        for (const RtfFragment& f : a) {
            // Escaped before the tags are added, so "<" in a memo prints as a character.
            QString t = QString::fromStdString(f.Tekst).toHtmlEscaped();
            if (f.Kursywa)
                t = QStringLiteral("<i>") + t + QStringLiteral("</i>");
            if (f.Pogrubienie)
                t = QStringLiteral("<b>") + t + QStringLiteral("</b>");
            html += t;
        }
        html += QStringLiteral("</p>");
    }
    return html;
}

void PaintRtfMemo(QPainter& painter, const QString& html, const ReportFont& font, const QRectF& rect)
{
    if (html.isEmpty())
        return;
    QTextDocument doc;
    // Set before layout so that point sizes and wrapping are measured for the device painted on.
    doc.documentLayout()->setPaintDevice(painter.device());
    QFont f(QString::fromStdString(font.Family));
    f.setPointSizeF(font.Size);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    doc.setDefaultFont(f);
    // The default margin would shift the text and narrow its lines.
    doc.setDocumentMargin(0);
    doc.setHtml(html);
    doc.setTextWidth(rect.width());
    painter.save();
    // The document draws from its own origin, so the painter moves there and the clip starts at
    // 0,0.
    painter.translate(rect.topLeft());
    const QRectF clip(0, 0, rect.width(), rect.height());
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    // Otherwise the text would take its colour from the application's palette, which may be light.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&painter, ctx);
    painter.restore();
}

} // namespace qel
