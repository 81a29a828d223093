#pragma once
// The layout page of the form designer: the controls of one data-entry form
// placed on a design area, bound to the form's concepts or not, moved on the
// 8-pixel grid by dragging and resized by the corner square of their
// overlay (TCienOkna). The text kept in FORMATKI.OPIS is read and produced
// here through the shared layout unit.
#include "UkladFormatki.h"
#include "dFormatkiDanych.h"

#include "QelControls.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qel {

// What the page keeps of one control.
struct TOpisKontrolki {
    TRodzajKontrolki rodzaj = TRodzajKontrolki::Etykieta;
    std::int64_t pojecie = 0;   // 0: unbound
    std::string caption;        // the label's text; radio group and check box caption
    bool autoSize = false;
    int alignment = 0;
    int columns = 1;
};

// The transparent overlay over the selected control: a dotted frame and,
// when it may resize the control, a black 8x8 square in its bottom-right
// corner.
class TCienOkna : public QWidget {
    Q_OBJECT
public:
    TCienOkna(QWidget* kontrolka, bool zmianaRozmiaru);
    QWidget* Kontrolka() const { return kontrolka_; }
    bool ZmianaRozmiaru() const { return zmianaRozmiaru_; }
    void Dopasuj();
    void WpiszMenu(QMenu* menu) { menu_ = menu; }
    // A move or a resize ended with a change.
    std::function<void()> GdyZmiana;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<QWidget> kontrolka_;
    bool zmianaRozmiaru_;
    bool przesuwanie_ = false, rozmiar_ = false;
    QPoint start_;
    QPointer<QMenu> menu_;
};

class TProjektFormatki : public QObject {
    Q_OBJECT
public:
    TProjektFormatki(TQelScrollBox* obszar, TdmFormatkiDanych& dm);
    ~TProjektFormatki() override;

    QWidget* Strona() const { return strona_; }
    TQelScrollBox* Obszar() const { return obszar_; }

    // The concepts of the current form, read anew.
    void CzytajPojecia(std::int64_t formatka);
    const std::vector<TPojecieFormatki>& Pojecia() const { return pojecia_; }
    const TPojecieFormatki* Pojecie(std::int64_t klucz) const;
    // The controls bound to the concept.
    std::vector<QWidget*> WykazPol(std::int64_t pojecie) const;

    // Frees every control and builds those of the text.
    void Wczytaj(const std::string& tekst, std::int64_t formatka);
    void Wyczysc();
    // The text of the controls as they stand (positions absolute).
    std::string Tekst();

    // A new control of the kind at the remembered point, unbound; selected.
    QWidget* Nowa(TRodzajKontrolki rodzaj);
    void UstawPunktWstawienia(int x, int y);
    const TPunktSiatki& PunktWstawienia() const { return punkt_; }

    std::vector<QWidget*> Kontrolki() const;
    TOpisKontrolki* Opis(QWidget* w);
    QWidget* Wybrana() const { return wybrana_; }
    // The label's text or the control's hint.
    std::string Tytul(QWidget* w) const;
    // Binds (or, with 0, unbinds) the control and describes it anew.
    void Powiaz(QWidget* w, std::int64_t pojecie);
    // Hints, items and captions of the controls bound to the concept.
    void OpiszPowiazane(std::int64_t pojecie);
    void UstawTekstEtykiety(QWidget* w, const std::string& tekst);
    void UstawAutoSize(QWidget* w, bool on);
    void UstawWyrownanie(QWidget* w, int wyrownanie);
    void UstawKolumny(QWidget* w, int kolumny);
    void Usun(QWidget* w);

    // The overlay fitted to its control again (after a change from outside).
    void DopasujCien();
    bool Zmieniony() const;
    void SetZmieniony(bool on);

    // The selected control (null: none); the designer shows the inspector.
    std::function<void(QWidget*)> GdyWybor;
    std::function<void()> GdyZmiana;
    // Delete key on the page; the designer asks and removes.
    std::function<void()> GdyUsun;
    // Whether a concept is being edited (controls are not taken then).
    std::function<bool()> EdycjaPojecia;
    QMenu* MenuStrony = nullptr;

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    QWidget* Utworz(TRodzajKontrolki rodzaj);
    void Opisz(QWidget* w);
    void Wybierz(QWidget* w, bool zCieniem);
    void ZwolnijCien();
    void Przesun(QWidget* w, QPoint roznica);

    QPointer<TQelScrollBox> obszar_;
    QPointer<QWidget> strona_;
    TdmFormatkiDanych& dm_;
    std::vector<TPojecieFormatki> pojecia_;
    std::map<QWidget*, TOpisKontrolki> opisy_;
    QPointer<QWidget> wybrana_;
    QPointer<TCienOkna> cien_;
    TPunktSiatki punkt_;
    QPoint startEtykiety_;
    QPointer<QWidget> przesuwana_;
};

} // namespace qel
