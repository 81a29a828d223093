#pragma once
// "Definiowanie formatek na dane": the sets of data-entry forms, the forms,
// their data fields (concepts) and the layout of each form on the page
// "Projekt wyglądu", with the property inspector "Własności" beside it and
// the form's text file moved to and from another installation.
#include "QelForms.h"

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QTabWidget;

namespace qel {

class TdmFormatkiDanych;
class TfrmInspektorWlasnosci;
class TProjektFormatki;
class TQelComboBox;
class TQelDBGrid;
class TQelScrollBox;
class TskFormatka;
class TskPolaDanych;
enum class TRodzajKontrolki;

class TfrmDefiniowanieFormatek : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmDefiniowanieFormatek(QWidget* parent = nullptr);
    ~TfrmDefiniowanieFormatek() override;
    void Install() override;

    // Where the export is written and the import read (the file dialogs;
    // tests put their own); empty: cancelled.
    static std::function<std::string()>& WybierzPlikZapisu();
    static std::function<std::string()>& WybierzPlikOdczytu();

    TProjektFormatki& Projekt() const { return *projekt_; }
    TfrmInspektorWlasnosci& Inspektor() const { return *inspektor_; }
    TdmFormatkiDanych& Dane() const { return *dm_; }

protected:
    void ActionListQelTestForm() override;
    // "Dane w trakcie edycji" while a form, a field or the layout is edited.
    void CheckClose() override;

private:
    void ZbudujLewaStrone(QWidget* strona);
    QWidget* ZbudujDane();
    void ZbudujAkcje();
    void WybierzZestaw();
    void ZmianaFormatki();
    void WczytajProjekt();
    void NowaKontrolka(TRodzajKontrolki rodzaj);
    void UsunKontrolke();
    void ZapiszFormatke();
    void AnulujFormatke();
    void ZapiszPole();
    void OdlaczPole(bool usun);
    void ZapiszDoPliku();
    void OdczytajZPliku();
    std::int64_t BiezacePojecie() const;

    std::unique_ptr<TdmFormatkiDanych> dm_;
    TProjektFormatki* projekt_ = nullptr;
    TfrmInspektorWlasnosci* inspektor_ = nullptr;
    TQelComboBox* zestaw_ = nullptr;
    TQelDBGrid* formatki_ = nullptr;
    TQelDBGrid* pola_ = nullptr;
    QTabWidget* strony_ = nullptr;
    TQelScrollBox* obszar_ = nullptr;
    QWidget* identFormatki_ = nullptr;
    QWidget* identPola_ = nullptr;
    std::int64_t wczytana_ = -1;   // the form whose layout is on the page
    bool zapis_ = false;           // a save or import writes OPIS
    bool usuwanie_ = false;
    QWidget* doUsuniecia_ = nullptr;
    std::string pamiecZakresu_;
    bool jestPamiec_ = false;
    int obserwator_ = 0;
    FormRef<TskFormatka> skFormatka_;
    FormRef<TskPolaDanych> skPolaDanych_;
};

void ZarejestrujDefiniowanieFormatek();

} // namespace qel
