#pragma once
// The text of a rich-text memo (RTF) as the report engine prints it:
// paragraphs of runs with bold and italics, the Polish letters of the
// document's code page (Windows-1250) and \u characters; every other control
// word, and the font, colour, picture and {\* ...} groups, are skipped. A memo
// that is not RTF is plain text, one paragraph per line.
class QPainter;
#include <QRectF>
#include <QString>

#include <string>
#include <vector>

namespace qel {

struct RtfFragment {
    std::string Tekst;   // UTF-8
    bool Pogrubienie = false;
    bool Kursywa = false;
};
using RtfAkapit = std::vector<RtfFragment>;

std::vector<RtfAkapit> AkapityRtf(const std::string& memo);
// The paragraphs as HTML for the rich-text painter.
QString RtfMemoHtml(const std::string& memo);

struct ReportFont;
// Paints the HTML in the rectangle (device units), wrapped to its width and
// clipped to it, in the object's font.
void PaintRtfMemo(QPainter& painter, const QString& html, const ReportFont& font, const QRectF& rect);

} // namespace qel
