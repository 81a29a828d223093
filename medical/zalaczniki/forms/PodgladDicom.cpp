/*
 * Renders one DICOM frame into widok_ and paints that cached picture, so painting never renders
 * again. Changes to frame, window, scheme, mirror or turn need Odswiez, whereas zoom and layout
 * are read at each paint. Miejsce places the picture in the widget and DoObrazu inverts it, which
 * is how the mouse handlers turn positions into picture pixels. A left press starts a drag, moves
 * update its end point, and the release measures a distance or sets the window from a region.
 */
#include "PodgladDicom.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// The three channels rise one after another, each over a third of the range: 85 gives pure red,
// 170 gives yellow and 255 gives white. A value of 100 gives (255, 45, 0).
QRgb Goraco(int v)
{
    const int r = std::min(255, v * 3);
    const int g = std::clamp(v * 3 - 255, 0, 255);
    const int b = std::clamp(v * 3 - 510, 0, 255);
    return qRgb(r, g, b);
}

} // namespace

PodgladDicom::PodgladDicom(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(false);
    setMinimumSize(64, 64);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
}

// The pointer is kept, not the image, so the image must outlive its use here or be replaced by
// another call. Frame, distance and zoom centre are reset, while zoom, mirror, turn and scheme
// carry over to the next image.
void PodgladDicom::Ustaw(const ObrazDicom* obraz)
{
    obraz_ = obraz;
    Ramka = 0;
    odleglosc_ = 0;
    srodek_ = {0.5, 0.5};
    if (obraz_ && obraz_->MaObraz()) {
        Poziom = obraz_->PoziomOkna();
        Szerokosc = obraz_->SzerokoscOkna();
    }
    Odswiez();
}

void PodgladDicom::Odswiez()
{
    widok_ = QImage();
    if (obraz_ && obraz_->MaObraz()) {
        const KlatkaDicom k = obraz_->Renderuj(Ramka, Poziom, Szerokosc);
        // A scale that is not positive becomes 1, because mouseReleaseEvent divides by it.
        skala_ = k.Skala > 0 ? k.Skala : 1.0;
        if (k.Szerokosc > 0) {
            QImage obraz(k.Szerokosc, k.Wysokosc, QImage::Format_RGB32);
            for (int y = 0; y < k.Wysokosc; ++y) {
                auto* wiersz = reinterpret_cast<QRgb*>(obraz.scanLine(y));
                for (int x = 0; x < k.Szerokosc; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * k.Szerokosc + x;
                    // Colour frames hold three bytes per pixel and bypass the scheme; grey frames
                    // hold one.
                    if (k.Kolor) {
                        wiersz[x] = qRgb(k.Piksele[3 * i], k.Piksele[3 * i + 1], k.Piksele[3 * i + 2]);
                        continue;
                    }
                    int v = k.Piksele[i];
                    if (Schemat_ == OdwroconySzary || Schemat_ == OdwroconyGoracy)
                        v = 255 - v;
                    wiersz[x] = Schemat_ == Goracy || Schemat_ == OdwroconyGoracy ? Goraco(v) : qRgb(v, v, v);
                }
            }
            // Mirroring comes before turning, so Odbicie refers to the axes of the unturned
            // picture. Swapping the steps would make a left-right mirror with one quarter turn
            // come out differently.
            const bool poziomo = Odbicie == 1 || Odbicie == 3;
            const bool pionowo = Odbicie == 2 || Odbicie == 3;
            obraz = obraz.mirrored(poziomo, pionowo);
            if (Rotacja % 4 != 0)
                obraz = obraz.transformed(QTransform().rotate(90.0 * (Rotacja % 4)));
            widok_ = obraz;
        }
    }
    update();
}

// The picture lies in the top left cell of a Kolumny by Wiersze grid. In a cell 400 wide, a 512
// pixel picture at zoom 2 is 1024 wide; with srodek_.x() at 0.25 its left edge is 200 - 256 = -56.
QRectF PodgladDicom::Miejsce() const
{
    if (widok_.isNull())
        return {};
    const double komW = width() / static_cast<double>(std::max(1, Kolumny));
    const double komH = height() / static_cast<double>(std::max(1, Wiersze));
    QSizeF rozmiar = widok_.size();
    if (Dopasuj)
        rozmiar.scale(komW, komH, Qt::KeepAspectRatio);
    else
        rozmiar *= Powiekszenie;
    // The zoom keeps the chosen point of the picture in the cell's middle.
    const double x = komW / 2 - (Dopasuj ? 0.5 : srodek_.x()) * rozmiar.width();
    const double y = komH / 2 - (Dopasuj ? 0.5 : srodek_.y()) * rozmiar.height();
    return {x, y, rozmiar.width(), rozmiar.height()};
}

// The result is in pixels of widok_, after mirror and turn, and may lie outside it when the point
// is beside the picture. Without a picture it is (0, 0).
QPointF PodgladDicom::DoObrazu(const QPointF& p) const
{
    const QRectF r = Miejsce();
    if (r.isEmpty())
        return {};
    return {(p.x() - r.x()) / r.width() * widok_.width(), (p.y() - r.y()) / r.height() * widok_.height()};
}

void PodgladDicom::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (widok_.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(Miejsce(), widok_);
    if (ciagniecie_ && (Narzedzie_ == Pomiar || Narzedzie_ == Region)) {
        p.setPen(QPen(Qt::yellow, 1));
        if (Narzedzie_ == Pomiar)
            p.drawLine(poczatek_, poprzedni_);
        else
            p.drawRect(QRect(poczatek_, poprzedni_).normalized());
    }
}

void PodgladDicom::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    poprzedni_ = poczatek_ = e->position().toPoint();
    ciagniecie_ = true;
    if (Narzedzie_ == Lupa && !widok_.isNull()) {
        // The point is taken before the zoom changes, because DoObrazu depends on the current
        // placement. It is kept as a fraction of the picture, clamped for clicks beside it.
        const QPointF w = DoObrazu(e->position());
        srodek_ = {std::clamp(w.x() / widok_.width(), 0.0, 1.0), std::clamp(w.y() / widok_.height(), 0.0, 1.0)};
        if (Dopasuj) {
            // Leaving the fitted mode starts from the scale on screen: a 1024 pixel picture fitted
            // to 512 has zoom 0.5 and doubles to 1.
            const QRectF r = Miejsce();
            Powiekszenie = r.width() / widok_.width();
            Dopasuj = false;
        }
        Powiekszenie = std::min(Powiekszenie * 2, 8.0);
        update();
        if (OnZmiana)
            OnZmiana();
    }
}

void PodgladDicom::mouseMoveEvent(QMouseEvent* e)
{
    if (!ciagniecie_)
        return;
    const QPoint p = e->position().toPoint();
    // Each step is measured from the previous move, not from the press, so the receiver has to add
    // the steps up. Moving 50 pixels right in a widget 500 wide reports 0.1.
    if (Narzedzie_ == Okno && OnPrzeciagniecie && width() > 0 && height() > 0)
        OnPrzeciagniecie(static_cast<double>(p.x() - poprzedni_.x()) / width(),
                         static_cast<double>(p.y() - poprzedni_.y()) / height());
    poprzedni_ = p;
    update();
}

void PodgladDicom::mouseReleaseEvent(QMouseEvent* e)
{
    if (!ciagniecie_)
        return;
    ciagniecie_ = false;
    poprzedni_ = e->position().toPoint();
    if (widok_.isNull())
        return;
    const QPointF a = DoObrazu(poczatek_), b = DoObrazu(poprzedni_);
    if (Narzedzie_ == Pomiar) {
        const double sx = obraz_ ? obraz_->OdstepKolumn() : 0, sy = obraz_ ? obraz_->OdstepWierszy() : 0;
        // Millimetres need both spacings; otherwise the distance stays in image pixels. At skala_
        // 0.5, 100 rendered pixels are 200 image pixels, or 40 mm at a spacing of 0.2.
        mm_ = sx > 0 && sy > 0;
        // A picture rendered smaller than the image: back to image pixels.
        const double dx = (b.x() - a.x()) / skala_ * (mm_ ? sx : 1), dy = (b.y() - a.y()) / skala_ * (mm_ ? sy : 1);
        odleglosc_ = std::sqrt(dx * dx + dy * dy);
        if (OnZmiana)
            OnZmiana();
    } else if (Narzedzie_ == Region) {
        // The window spans the grey values found in the region.
        const QRect r = QRectF(a, b).normalized().toRect().intersected(widok_.rect());
        if (r.isEmpty())
            return;
        int lo = 255, hi = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const int v = qGray(widok_.pixel(x, y));
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        // The old window must be read before it is overwritten. In the Szary scheme with level 50
        // and width 400 the lower edge is -150; greys 51 to 101 give a new lower edge of -70, a
        // width of 80 and a level of -30.
        const double dol = Poziom - Szerokosc / 2;
        const double nowyDol = dol + lo / 255.0 * Szerokosc;
        const double nowaSzer = std::max(1.0, (hi - lo + 1) / 255.0 * Szerokosc);
        Szerokosc = nowaSzer;
        Poziom = nowyDol + nowaSzer / 2;
        Odswiez();
        if (OnZmiana)
            OnZmiana();
    }
    update();
}

} // namespace qel
