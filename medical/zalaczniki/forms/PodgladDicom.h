#pragma once
// The picture of a DICOM image on the attachments form: one frame of the
// image under a window, zoomed or fitted, mirrored and turned, in a colour
// scheme; the mouse changes the window, zooms at a point, measures a
// distance or fits the window to a region, by the tool chosen.
#include "ObrazDicom.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>

namespace qel {

class PodgladDicom : public QWidget {
    Q_OBJECT
public:
    // Mouse tools; the numbers are the viewer's own.
    enum Narzedzie { Okno = 1, Region = 2, Lupa = 3, Pomiar = 5 };
    // Colour schemes: grey, hot iron, and both inverted.
    enum Schemat { Szary = 1, Goracy = 2, OdwroconyGoracy = 254, OdwroconySzary = 255 };

    explicit PodgladDicom(QWidget* parent = nullptr);

    void Ustaw(const ObrazDicom* obraz);
    void Odswiez();   // renders the frame anew

    int Ramka = 0;
    double Poziom = 0;
    double Szerokosc = 1;
    int Odbicie = 0;     // 0 none, 1 left-right, 2 top-bottom, 3 both
    int Rotacja = 0;     // quarter turns clockwise
    bool Dopasuj = true;
    double Powiekszenie = 1.0;
    int Kolumny = 1, Wiersze = 1;
    int Schemat_ = Szary;
    int Narzedzie_ = Okno;

    // The picture as shown (after window, scheme, mirror and turn).
    const QImage& Obraz() const { return widok_; }
    // The last measured distance in mm (in pixels when the file has no spacing).
    double Odleglosc() const { return odleglosc_; }
    bool OdlegloscWMm() const { return mm_; }

    // A drag with the window tool: the change in x and y as parts of the
    // widget's size.
    std::function<void(double dx, double dy)> OnPrzeciagniecie;
    std::function<void()> OnZmiana;   // the window or zoom changed by a tool

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QRectF Miejsce() const;
    QPointF DoObrazu(const QPointF& p) const;

    const ObrazDicom* obraz_ = nullptr;
    QImage widok_;
    QPoint poprzedni_, poczatek_;
    bool ciagniecie_ = false;
    double odleglosc_ = 0;
    bool mm_ = false;
    double skala_ = 1.0;   // rendered pixels per pixel of the image
    QPointF srodek_{0.5, 0.5};
};

} // namespace qel
