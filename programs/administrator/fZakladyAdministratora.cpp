#include "fZakladyAdministratora.h"

#include "AkcjaOkna.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "UstawieniaZakladow.h"
#include "BadaniaJednostki.h"
#include "QelDialogs.h"
#include "QelParamList.h"
#include "QelDBGrid.h"
#include "dOsoby.h"
#include "tSeekKodTeryt.h"
#include "dProcedury.h"
#include "dSystem.h"
#include "dZaklady.h"

#include <QAbstractItemView>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

void Obsluz(const std::function<void()>& run)
{
    try {
        run();
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

} // namespace

TfrmZakladyAdministratora::TfrmZakladyAdministratora(QWidget* parent) : TfrmZakladyTemplate(parent)
{
    setObjectName("frmZaklady");
    setWindowTitle(QStringLiteral("Jednostki organizacyjne"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "ADMINISTRACYJNE");
    p.WriteAsString("USERRIGHTS", "PRAWO", "ZAKLADY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");

    ogolna_ = StronaOgolna();
    QWidget* ogolnaStrona = ogolna_->parentWidget();
    // The template's plain editors of the group and the codes give way to
    // their drop-down and the labels of the ministry's parts.
    if (QWidget* grupa = Edytor("GRUPA"))
        ogolna_->setRowVisible(grupa, false);
    auto przemianuj = [&](const char* pole, const QString& etykieta) {
        if (QWidget* e = Edytor(pole))
            if (auto* l = qobject_cast<QLabel*>(ogolna_->labelForField(e)))
                l->setText(etykieta);
    };
    przemianuj("SYMBOL", QStringLiteral("Typ jednostki (VIII)"));
    przemianuj("KOD_ODDZ_NFZ", QStringLiteral("Nr wg NFZ"));
    if (QWidget* e = Edytor("SYMBOL"))
        wierszeGrup_.emplace_back(e, "SYMBOL");
    if (QWidget* e = Edytor("KOD_ODDZ_NFZ"))
        wierszeGrup_.emplace_back(e, "KOD_ODDZ_NFZ");

    auto wiersz = [](QFormLayout* layout, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, layout->parentWidget());
        label->setBuddy(field);
        layout->addRow(label, field);
    };
    // A drop-down of the unit (ustawienie false) or of its settings record.
    auto lista = [&](QFormLayout* layout, const char* pole, const QString& caption, bool ustawienie,
                     const char* slownik, std::vector<std::string> wartosci = {}) {
        auto* c = new TQelDBComboBox(layout->parentWidget());
        c->setObjectName(QString("cb") + pole);
        if (slownik)
            c->SetDictionary(slownik);
        else
            c->SetLocalDictionary(wartosci);
        wiersz(layout, caption, c);
        const std::string nazwa = pole;
        wiazania_.push_back([c, nazwa, ustawienie](TdmZaklady* dm) {
            if (!dm)
                c->SetDataSource(nullptr, {});
            else if (ustawienie)
                c->SetDataSource(&dm->ZakladyMemo, nazwa);
            else
                c->SetDataSource(&dm->Zaklady, nazwa);
        });
        if (GrupyPolaZakladu(pole))
            wierszeGrup_.emplace_back(c, pole);
        return c;
    };
    auto edycja = [&](QFormLayout* layout, const char* pole, const QString& caption, bool ustawienie, int width) {
        auto* e = new TQelDBEdit(layout->parentWidget());
        e->setObjectName(QString("ed") + pole);
        if (width > 0)
            e->setMaxLength(width);
        wiersz(layout, caption, e);
        const std::string nazwa = pole;
        wiazania_.push_back([e, nazwa, ustawienie](TdmZaklady* dm) {
            e->SetDataSource(!dm ? nullptr : ustawienie ? static_cast<TQelClientDataSet*>(&dm->ZakladyMemo)
                                                        : &dm->Zaklady,
                             dm ? nazwa : std::string());
        });
        if (GrupyPolaZakladu(pole))
            wierszeGrup_.emplace_back(e, pole);
        return e;
    };
    auto pole = [&](QFormLayout* layout, const char* nazwa, const QString& caption, bool ustawienie) {
        auto* c = new TQelDBCheckBox(layout->parentWidget());
        c->setObjectName(QString("chk") + nazwa);
        c->setText(caption);
        layout->addRow(c);
        const std::string n = nazwa;
        wiazania_.push_back([c, n, ustawienie](TdmZaklady* dm) {
            c->SetDataSource(!dm ? nullptr : ustawienie ? static_cast<TQelClientDataSet*>(&dm->ZakladyMemo)
                                                        : &dm->Zaklady,
                             dm ? n : std::string());
        });
        if (GrupyPolaZakladu(nazwa))
            wierszeGrup_.emplace_back(c, nazwa);
        return c;
    };
    const std::vector<std::string> takNie{"T=Tak", "N=Nie"};

    // "Dane ogólne".
    lista(ogolna_, "GRUPA", QStringLiteral("Grupa"), false, "GrupyZakladowMedycyna");
    lista(ogolna_, "AKTYWNY", QStringLiteral("Aktywność"), false, nullptr, {"T=Aktywny", "N=Nieaktywny"});
    lista(ogolna_, "VATTYP", QStringLiteral("VAT przy zakupach"), false, "RozliczenieVAT");
    lista(ogolna_, "WYKLUCZ_Z_KADR", QStringLiteral("Blokada widoczności w kadrach i płacach"), false, "TakNie");
    lista(ogolna_, "JEDNOSTKA", QStringLiteral("Jednostka (V)"), false, nullptr,
          {"I=I", "O=O", "B=B", "P=P", "D=D", "Z=Z", "R=R"});
    edycja(ogolna_, "NRJEDNOSTKI", QStringLiteral("Nr jednostki (VII)"), false, 0);
    edycja(ogolna_, "SYMBOL1", QStringLiteral("Symbol z kontraktu"), false, 0);
    edycja(ogolna_, "UMOWA", QStringLiteral("Umowa z NFZ"), false, 0);
    lista(ogolna_, "BLOKADANFZ", QStringLiteral("Blokada wysyłania do NFZ"), false, "TakNie");
    lista(ogolna_, "MODULOBSLUGI", QStringLiteral("Jest moduł obsługi"), false, "TakNie");
    lista(ogolna_, "KOLEJKI_OCZ", QStringLiteral("Kolejki oczekujących"), false, "WskaznikKolejek");
    edycja(ogolna_, "DNIBEZKOLEJKI", QStringLiteral("Dni bez kolejki"), false, 0);
    edycja(ogolna_, "MINODSTEPKOLEJKI", QStringLiteral("Min.odstęp[dni]serii wizyt w kolejce"), false, 0);
    lista(ogolna_, "REJ_INTERNET", QStringLiteral("Rejestracja w Internecie"), false, "TakNie");
    edycja(ogolna_, "NUMERKSIEGI", QStringLiteral("Nr księgi głównej"), false, 0);
    lista(ogolna_, "SWIAD_DLA_DZIECI", QStringLiteral("W gabinecie przeznaczonym dla dorosłych"), false, nullptr,
          {"-=Nie dotyczy (domyślnie)", "T=Przyjmowane są dzieci", "N=Przyjmowani są tylko dorośli"});
    instalacja_ = new TQelDBButtonedEdit(ogolnaStrona);
    instalacja_->setObjectName("edInstalacjaNFZ");
    instalacja_->setReadOnly(true);
    auto* instalacje = new QPushButton(QStringLiteral("Instalacje NFZ"), ogolnaStrona);
    instalacje->setObjectName("btnInstalacjeNFZ");
    auto* rzadInstalacji = new QWidget(ogolnaStrona);
    auto* ukladInstalacji = new QHBoxLayout(rzadInstalacji);
    ukladInstalacji->setContentsMargins(0, 0, 0, 0);
    ukladInstalacji->addWidget(instalacja_, 1);
    ukladInstalacji->addWidget(instalacje);
    auto* etykietaInstalacji = new QLabel(QStringLiteral("Instalacja/oddz. NFZ"), ogolnaStrona);
    etykietaInstalacji->setBuddy(instalacja_);
    ogolna_->addRow(etykietaInstalacji, rzadInstalacji);
    wierszeGrup_.emplace_back(rzadInstalacji, "INSTALACJA_NFZ");
    firma_ = new TQelDBButtonedEdit(ogolnaStrona);
    firma_->setObjectName("edFirma");
    firma_->setReadOnly(true);
    wiersz(ogolna_, QStringLiteral("Firma"), firma_);
    wiazania_.push_back([this](TdmZaklady* dm) {
        instalacja_->SetDataField(dm ? &dm->Zaklady : nullptr, dm ? "INSTALACJA_NFZ" : "",
                                  dm ? "OpisInstalacji_NFZ" : "");
        firma_->SetDataField(dm ? &dm->Zaklady : nullptr, dm ? "FIRMA" : "", dm ? "OpisFirmy" : "");
    });
    instalacja_->OnLeftButtonClick = [this](TQelButtonedEdit&) { Obsluz([this] { WybierzInstalacje(); }); };
    instalacja_->OnRightButtonClick = [this](TQelButtonedEdit&) {
        Obsluz([this] {
            DoEdycji();
            instalacja_->WriteData(Variant(), {});
        });
        UpdateFormState();
    };
    connect(instalacje, &QPushButton::clicked, this, [this] { Obsluz([this] { OtworzInstalacje(); }); });
    firma_->OnLeftButtonClick = [this](TQelButtonedEdit&) { Obsluz([this] { WybierzFirme(); }); };
    firma_->OnRightButtonClick = [this](TQelButtonedEdit&) {
        Obsluz([this] {
            DoEdycji();
            firma_->WriteData(Variant(), {});
        });
        UpdateFormState();
    };
    // The six type choosers share one place: label and choices follow the group.
    typ_ = lista(ogolna_, "TYPODDZIALU", QStringLiteral("Rodzaj dozodoru"), false, nullptr);
    typ_->setObjectName("cbTypJednostki");
    rejestrFaktur_ = lista(ogolna_, "RejestrFaktur", QStringLiteral("Rejestr faktur"), true, nullptr);
    lista(ogolna_, "Strategie_magazynu", QStringLiteral("Rozchody magazynowe"), true, "Strategie_magazynu");
    pole(ogolna_, "PytanieOSkierowanie", QStringLiteral("Obowiązkowe pytanie o skierowanie"), true);
    pole(ogolna_, "LabRejestracjiPelnoplatne", QStringLiteral("Skierowanie do laboratorium pełnopłatne"), true);
    pole(ogolna_, "KKWymagalny", QStringLiteral("Wymagalny kod kreskowy"), true);
    edycja(ogolna_, "NadrzednaNazwa", QStringLiteral("Nadrzędna : nazwa dla kodu V MZ"), true, 50);
    edycja(ogolna_, "WskeSkierowan1", QStringLiteral("Wsk.wyst.eSkierowań"), true, 0);
    edycja(ogolna_, "WskeSkierowan2", QStringLiteral("Wsk.pobr.eSkierowań"), true, 0);
    pole(ogolna_, "ApteczkaWgTypuWizyty",
         QStringLiteral("Stany apteczki w podziale według typu pobytu na oddziale"), true);
    lista(ogolna_, "DziedzinaMed", QStringLiteral("Dziedzina medyczna"), true, "DziedzinyMedyczne");

    // "Adres".
    QFormLayout* adres = NowaStrona(QStringLiteral("Adres"));
    teryt_ = new TQelDBButtonedEdit(adres->parentWidget());
    teryt_->setObjectName("edADRKODTERYT");
    teryt_->setReadOnly(true);
    wiersz(adres, QStringLiteral("J.admin."), teryt_);
    wiazania_.push_back([this](TdmZaklady* dm) {
        teryt_->SetDataField(dm ? &dm->Zaklady : nullptr, dm ? "ADRKODTERYT" : "", dm ? "AdrKodTeryt_opis" : "");
    });
    teryt_->OnLeftButtonClick = [this](TQelButtonedEdit&) { Obsluz([this] { WybierzKodTeryt(); }); };
    teryt_->OnRightButtonClick = [this](TQelButtonedEdit&) {
        Obsluz([this] {
            DoEdycji();
            teryt_->WriteData(Variant(), {});
        });
        UpdateFormState();
    };
    edycja(adres, "ADRMIEJSCOWOSC", QStringLiteral("Miejscowość"), false, 40);
    edycja(adres, "ADRKODPOCZTOWY", QStringLiteral("Kod pocztowy"), false, 6);
    edycja(adres, "ADRPOWIAT", QStringLiteral("Powiat"), false, 0);
    edycja(adres, "ADRGMINA", QStringLiteral("Gmina"), false, 0);
    edycja(adres, "ADRWOJEWODZTWO", QStringLiteral("Województwo"), false, 0);
    lista(adres, "ADRUL_PLAC", QStringLiteral("Ulica / plac"), false, nullptr, {"ul.=Ulica", "pl.=Plac", "-=puste"});
    edycja(adres, "ADRULICA", QStringLiteral("Ulica"), false, 0);
    edycja(adres, "ADRDOM", QStringLiteral("Dom / lokal"), false, 10);
    edycja(adres, "ADRLOKAL", QStringLiteral("Lokal"), false, 5);
    edycja(adres, "REGON14", QStringLiteral("Regon 14"), false, 14);

    // "Ustawienia dozodoru".
    QFormLayout* dozodor = NowaStrona(QStringLiteral("Ustawienia dozodoru"));
    lista(dozodor, "TypWizyty", QStringLiteral("Domyślny typ wizyty"), true, "TypWizytyWGabinecie");
    lista(dozodor, "PodstawaSwiadczeniaDozodoru", QStringLiteral("Skierowanie"), true, "PodstawaSwiadczeniaDozodoru");
    lista(dozodor, "SwiadczenieMZ", QStringLiteral("Kod świadcz. MZ"), true, "KodSwiadczMZ");
    edycja(dozodor, "SymbolSwiadczeniaNFZ", QStringLiteral("Domyślny symbol szukania świadczenia NFZ"), true, 20);
    lista(dozodor, "ZwWskazania", QStringLiteral("Na zwolnieniu"), true, "ZwolnieniaWskazania");
    lista(dozodor, "BlokadaPrzyBledachNFZ", QStringLiteral("Blokada przy błędach NFZ"), true, nullptr,
          {"0=Brak blokady", "1=Pytanie przy zakończeniu", "2=Blokada zakończenia pracy"});
    lista(dozodor, "POZ", QStringLiteral("Podstawowa Opieka Zdrowotna"), false, "TakNie");
    lista(dozodor, "POZ_TYP", QStringLiteral("Typ POZ"), false, nullptr, {"L=Lekarze", "P=Pielęgniarki", "O=pOłożne"});
    for (const auto& [nazwa, opis] : std::vector<std::pair<const char*, const char*>>{
             {"JGPProceduryZakladu", "Dla JGP wyświetlać tylko procedury zakładu"},
             {"PoprzednieSkierowanie", "Pobierać skierowanie z poprzedniej wizyty"},
             {"PoprzednieRozpoznanie", "Pobierać rozpoznanie z poprzedniej wizyty"},
             {"BezKontroliDaty", "Bez kontroli daty wykonania procedur i daty świadczeń"},
             {"BezPunktowSwiadczen", "Wybór świadczeń NFZ domyślnie bez punktów"},
             {"ProceduryNFZ", "Przy szukaniu procedur domyśnie NFZ"},
             {"OsobodniBezWolnych", "Wyliczenia osobodni dla świadczeń bez dni wolnych"},
             {"TestowanieICD9DoNFZ", "Nie testować istnienia procedur do NFZ"},
             {"TylkoZRejestracji", "Przyjęcia pacjentów tylko z rejestracji"},
             {"AutomatycznyZapisWizyty", "Automatyczny zapis nowej wizyty w gabinecie"},
             {"AutomatyczneUtworzenieWizyty", "Automatyczne utworzenie nowej wizyty w gabinecie"},
             {"UwzgledniacStareSkierowania", "Uwzględniać stare skierowania (powyżej roku)"},
             {"AutomatycznyEWUS", "Automatyczny test e-WUŚ"},
             {"BezZakladkiObserwcji", "Bez zakładki obserwacji w danych dozodoru"},
             {"EWUS_DlaPrywatnych", "e-WUŚ także dla pacjentów prywatnych"},
             {"LekarzWgZlecenia", "Lekarz pobierany ze zlecenia"},
             {"SkierowanieDlaKontynuacji", "Pobierać skierowanie przy kontynuacji"},
             {"DopuszczacZmianeZakladuGrafiku", "Dopuszczalna zmiana zakładu w grafiku"},
             {"SkierowanieWymagalne", "Dla NFZ skierowanie zawsze wymagalne"},
             {"BlokadaNadmiarowychPrzyjec", "Blokada nadmiarowych przyjęć w grafiku"},
             {"BlokadaWielokrotnegoDrRecept", "Blokada wielokrotnego drukowania recept"},
             {"PS_IgnorujInfoLekKier", "Ignoruj wydanie informacji dla lekarza kierującego"},
             {"TestIstnieniaPodpisu", "Test istnienia podpisu na koniec wizyty"},
             {"ZakladkaRehabilitacji", "Widoczne dane rehabilitacji (dla innych rodzajów dozodoru)"},
             {"WymaganaKontynuacja", "Wymagane podanie opisu kontynuacji leczenia"},
             {"PelnDaneZuzuzed", "Pełne dane diagnostyka/zuzuzed"},
             {"BlokadaLaboratorium", "Blokada obsługi zlecenia laboratorium w punkcie pobrań"},
             {"ProceduryPrzyjmujacego", "Procedury wykonuje przyjmujący"}})
        pole(dozodor, nazwa, QString::fromUtf8(opis), true);

    // "Ustawienia izby przyjęć".
    QFormLayout* izba = NowaStrona(QStringLiteral("Ustawienia izby przyjęć"));
    lista(izba, "SwiadczenieMZ3", QStringLiteral("Kod świadcz. MZ"), true, "KodSwiadczMZ3");
    edycja(izba, "SymbolSwiadczeniaNFZ", QStringLiteral("Domyślny symbol szukania świadczenia NFZ"), true, 20);
    for (const auto& [nazwa, opis] : std::vector<std::pair<const char*, const char*>>{
             {"BezPunktowSwiadczen", "Wybór świadczeń NFZ domyślnie bez punktów"},
             {"ProceduryNFZ", "Przy szukaniu procedur domyśnie NFZ"},
             {"TestowanieICD9DoNFZ", "Nie testować istnienia procedur do NFZ"},
             {"AutomatycznyZapisWizyty", "Automatyczny zapis nowej wizyty "},
             {"AutomatyczneUtworzenieWizyty", "Automatyczne utworzenie nowej wizyty"},
             {"AutomatycznyEWUS", "Automatyczny test e-WUŚ"},
             {"EWUS_DlaPrywatnych", "e-WUŚ także dla pacjentów prywatnych"}})
        pole(izba, nazwa, QString::fromUtf8(opis), true);

    // "Ustawienia oddziału szpitalnego".
    QFormLayout* oddzial = NowaStrona(QStringLiteral("Ustawienia oddziału szpitalnego"));
    lista(oddzial, "TYPODDZIALU", QStringLiteral("Typ oddziału"), false, "TypyOddzialow");
    lista(oddzial, "LOZKA", QStringLiteral("Łóżka"), false, "TakNie");
    lista(oddzial, "ZESTAWPIEL", QStringLiteral("Dane pielęgnacji"), false, "ZestawyFormatek");
    lista(oddzial, "ZESTAWOBS", QStringLiteral("Dane obserwacji"), false, "ZestawyFormatek");
    lista(oddzial, "Swiadczenie", QStringLiteral("Świadczenie"), true, "TypySwiadczen");
    lista(oddzial, "Gl_swiadczenie", QStringLiteral("Świadczenie NFZ"), true, "TypyGlSwiadczenOddzialu");
    lista(oddzial, "Tryb_Wypisu", QStringLiteral("Tryb wypisu"), true, "TrybWypisuMz2002");
    lista(oddzial, "TrybHospitalizacjiNFZ", QStringLiteral("Tryb hospitalizacji"), true, "TrybHospitalizacjiNFZ");
    edycja(oddzial, "DlugoscPobytu", QStringLiteral("Długość pobytu [dni]"), true, 0);
    pole(oddzial, "BlokPoprzednieLeki", QStringLiteral("Blokada zmian poprzednich podań leków (gdy są późniejsze)"),
         true);
    pole(oddzial, "ZalegleKolejki",
         QStringLiteral("Udostępnienie uzupełniających danych o kolejkach oczekujących"), true);

    // The memo pages with their templates.
    auto strona = [&](const QString& caption, const char* pole, const char* przedrostek,
                      const std::vector<std::string>* szablon, const char* stany) {
        QFormLayout* layout = NowaStrona(caption);
        auto* memo = new TQelDBMemo(layout->parentWidget());
        memo->setObjectName(QString("mm") + przedrostek);
        layout->addRow(memo);
        const std::string nazwa = pole;
        const bool ustawienie = szablon != nullptr;
        wiazania_.push_back([memo, nazwa, ustawienie](TdmZaklady* dm) {
            memo->SetDataSource(!dm ? nullptr : ustawienie ? static_cast<TQelClientDataSet*>(&dm->ZakladyMemo)
                                                           : &dm->Zaklady,
                                dm ? nazwa : std::string());
        });
        if (!szablon)
            return;
        auto* przyciski = new QHBoxLayout;
        for (auto [tekst, wstepnie] : {std::pair{"Wyczyść", false}, std::pair{"Wstępnie", true}}) {
            const std::string akcja = std::string("act") + przedrostek + (wstepnie ? "Wstepnie" : "Wyczysc");
            auto* a = AkcjaOkna(*this, akcja.c_str(), QString::fromUtf8(tekst), stany,
                                [this, pole, szablon, wstepnie] {
                                    if (wstepnie)
                                        Wstepnie(pole, *szablon);
                                    else
                                        Wyczysc(pole);
                                });
            auto* b = new QPushButton(QString::fromUtf8(tekst), layout->parentWidget());
            b->setObjectName(QString::fromStdString("bt" + akcja.substr(3)));
            a->LinkControl(b);
            connect(b, &QPushButton::clicked, a, &QAction::trigger);
            przyciski->addWidget(b);
        }
        przyciski->addStretch(1);
        layout->addRow(przyciski);
    };
    // Only who may edit the unit puts it into edit through the templates.
    const char* edycjaJednostki = "[FORM]\nCANEDIT\n[USER]\nEDIT";
    strona(QStringLiteral("PACS"), "DefinicjePACS", "PACS", &SzablonPACS(), edycjaJednostki);
    strona(QStringLiteral("DICOM"), "DefinicjeDICOM", "DICOM", &SzablonDICOM(), edycjaJednostki);
    strona(QStringLiteral("Schematy importu"), "SchematyImportu", "Schematy", &SzablonSchematowImportu(),
           edycjaJednostki);
    // A user who may only look sees the unit read-only.
    actCanEdit->SetActionStates(edycjaJednostki);
    // "Wykonywane procedury" and "Pracownicy": a grid each, with its two commands.
    auto polecenia = [this](QFormLayout* layout, std::vector<std::tuple<const char*, const char*, const char*,
                                                                          std::function<void()>>> akcje) {
        auto* przyciski = new QHBoxLayout;
        for (auto& [nazwa, tekst, stany, praca] : akcje) {
            auto* a = AkcjaOkna(*this, nazwa, QString::fromUtf8(tekst), stany, praca);
            auto* b = new QPushButton(QString::fromUtf8(tekst), layout->parentWidget());
            b->setObjectName(QString("bt") + (nazwa + 3));
            a->LinkControl(b);
            connect(b, &QPushButton::clicked, a, &QAction::trigger);
            przyciski->addWidget(b);
        }
        przyciski->addStretch(1);
        layout->addRow(przyciski);
    };
    const char* zwykly = "[FORM]\n!EDIT\nISDATA\n[USER]\nEDIT";
    {
        QFormLayout* layout = NowaStrona(QStringLiteral("Wykonywane procedury"));
        wykonywane_ = new TQelDBGrid(layout->parentWidget());
        wykonywane_->setObjectName("grdProceduryZakladu");
        wykonywane_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        wykonywane_->SetColumns({{"Aktywna", "", 20},
                                 {"MKPM", "ICD-9", 70},
                                 {"Wersja", "Wersja", 50},
                                 {"Symbol", "Symbol", 80},
                                 {"OpisTypu", "Rodzaj", 140},
                                 {"NazwaProcedury", "Nazwa procedury", 300}});
        layout->addRow(wykonywane_);
        connect(wykonywane_, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex&) { Obsluz([this] { OtworzProcedure(); }); });
        polecenia(layout, {{"actDolaczProcedure", "Dołącz wykonywaną procedurę", zwykly, [this] { DolaczProcedure(); }},
                           {"actOdlaczProcedure", "Odłącz wykonywaną procedurę",
                            "[FORM]\n!EDIT\nISDATA\nJESTPROCEDURA\n[USER]\nEDIT", [this] { OdlaczProcedure(); }}});
    }
    // "Badania laboratorium": the tests of the installation's laboratory the
    // unit may order, ticked one by one or all at once.
    {
        QFormLayout* layout = NowaStrona(QStringLiteral("Badania laboratorium"));
        badania_ = new TQelCheckListBox(layout->parentWidget());
        badania_->setObjectName("clbBadaniaLaboratorium");
        layout->addRow(badania_);
        badania_->OnChange = [this](TQelCheckListBox&) { Obsluz([this] { ZapiszBadania(); }); };
        polecenia(layout, {{"actBadaniaWszystkie", "+", edycjaJednostki,
                            [this] { Obsluz([this] { badania_->AllCheck(); ZapiszBadania(); }); }},
                           {"actBadaniaZadne", "-", edycjaJednostki,
                            [this] { Obsluz([this] { badania_->ClearChecked(); ZapiszBadania(); }); }}});
        pole(layout, "LabNaCito", QStringLiteral("Domyślnie zlecenia do laboratorium na CITO"), true);
    }
    // The form's pop-up menu: the unit's default laboratory sets.
    {
        auto* a = AkcjaOkna(*this, "actDomysleLab", QStringLiteral("Domyślne badania laboratoryjne"),
                            "[FORM]\nISDATA\nDOZODORODDZIALIZBA\nCANEDIT\n[USER]\nEDIT",
                            [this] { Obsluz([this] { DomyslneBadania(); }); });
        addAction(a);
        setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    // "Pracownicy": the unit's staff, joined and left through the persons' look-up.
    {
        QFormLayout* layout = NowaStrona(QStringLiteral("Pracownicy"));
        pracownicy_ = new TQelDBGrid(layout->parentWidget());
        pracownicy_->setObjectName("grdPracownicy");
        pracownicy_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        pracownicy_->SetColumns({{"NAZWISKO", "Nazwisko", 160},
                                 {"IMIE", "Imię", 120},
                                 {"PESEL", "PESEL", 100},
                                 {"SYMBOL", "Nr prawa wyk.zawodu", 140}});
        layout->addRow(pracownicy_);
        polecenia(layout, {{"actDolaczPracownika", "Dołącz pracownika jednostki", zwykly, [this] { DolaczPracownika(); }},
                           {"actOdlaczPracownika", "Odłącz pracownika jednostki",
                            "[FORM]\n!EDIT\nISDATA\nJESTPRACOWNIK\n[USER]\nEDIT", [this] { OdlaczPracownika(); }}});
    }
    strona(QStringLiteral("Parametry tekstowo"), "DANE", "Dane", nullptr, nullptr);

    // Every page scrolls: the general and office pages are longer than the screen.
    PrzewijaneStrony();
    for (int i = 0; i < Strony()->count(); ++i)
        strony_[Strony()->tabText(i).toStdString()] = Strony()->widget(i);
    resize(1000, 700);
}

TfrmZakladyAdministratora::~TfrmZakladyAdministratora()
{
    OdlaczUstawienia();
    if (pracownicy_)
        pracownicy_->SetDataSet(nullptr);
    if (wykonywane_)
        wykonywane_->SetDataSet(nullptr);
}

void TfrmZakladyAdministratora::WybierzKodTeryt()
{
    std::string kod;
    if (ExecuteTreeSeekArgs(trSeekKodTeryt, kod, {}, true) && !kod.empty()) {
        DoEdycji();
        dmZaklady()->Zaklady.FieldByName("ADRKODTERYT").SetAsString(kod);
    }
    UpdateFormState();
}

void TfrmZakladyAdministratora::DolaczProcedure()
{
    // The procedures' look-up hands its choice over as the last result.
    FormRef<TqelForm> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    LastSeek() = {};
    if (!ExecuteFormByName("TskProcedury", okno, o, "Wybór procedury"))
        return;
    const std::int64_t klucz = SeekResultKey();
    if (klucz > 0)
        procedury_->DolaczProcedureWykonywana(klucz);
}

void TfrmZakladyAdministratora::OdlaczProcedure()
{
    if (!procedury_->ProceduryZakladu.Active() || procedury_->ProceduryZakladu.IsEmpty())
        return;
    if (!AskYesNo("Czy usunąć procedurę z wykazu wykonywanych ?"))
        return;
    procedury_->OdlaczProcedureZakladu();
}

void TfrmZakladyAdministratora::DolaczPracownika()
{
    const std::int64_t osoba = WybranyKluczRejestru("TskOsoby", this, "Wybór osoby", {Arg(false), Arg(true)});
    if (osoba <= 0)
        return;
    osoby_->PracownicyDolaczNowego(osoba);
}

void TfrmZakladyAdministratora::OdlaczPracownika()
{
    if (!osoby_->Pracownicy.Active() || osoby_->Pracownicy.IsEmpty())
        return;
    if (!AskYesNo("Czy usunąć osobę z wykazu pracowników ?"))
        return;
    osoby_->PracownicyOdlacz(osoby_->Pracownicy.FieldByName("KLUCZ").AsInteger());
}

void TfrmZakladyAdministratora::PodlaczUstawienia()
{
    if (podlaczony_ == dmZaklady())
        return;
    OdlaczUstawienia();
    podlaczony_ = dmZaklady();
    if (!podlaczony_)
        return;
    for (const auto& w : wiazania_)
        w(podlaczony_);
    if (TQelProgram* program = TQelProgram::Current())
        podlaczony_->ProgramParams = &program->ProgramParams();
    // The invoice registers of last year and later.
    rejestrFaktur_->SetLocalDictionary(podlaczony_->RejestryFaktur(QDate::currentDate().year() - 1));
    if (!osoby_ && dmSystem()) {
        osoby_ = std::make_unique<TdmOsoby>(*dmSystem());
        pracownicy_->SetDataSet(&osoby_->Pracownicy);
        procedury_ = std::make_unique<TdmProcedury>(*dmSystem());
        wykonywane_->SetDataSet(&procedury_->ProceduryZakladu);
    }
    kluczPracownikow_ = -1;
    // The check of the default MZ code after the unit's own checks.
    TQelClientDataSet& ds = podlaczony_->Zaklady;
    poprzedniTest_ = ds.OnQelDataSetDataTest;
    ds.OnQelDataSetDataTest = [this](TQelClientDataSet& set, TQelFields& fields, TQelDataTestMode mode,
                                     std::string& message) {
        const TQelDataTestResult wynik =
            poprzedniTest_ ? poprzedniTest_(set, fields, mode, message) : TQelDataTestResult::qeldtOK;
        if (wynik != TQelDataTestResult::qeldtOK || mode != TQelDataTestMode::qeltmBeforePost)
            return wynik;
        message = SprawdzUstawieniaZakladu(fields.FieldByName("DANE").AsString());
        return message.empty() ? TQelDataTestResult::qeldtOK : TQelDataTestResult::qeldtAbort;
    };
}

void TfrmZakladyAdministratora::OdlaczUstawienia()
{
    if (!podlaczony_)
        return;
    podlaczony_->Zaklady.OnQelDataSetDataTest = poprzedniTest_;
    poprzedniTest_ = nullptr;
    for (const auto& w : wiazania_)
        w(nullptr);
    podlaczony_ = nullptr;
}

void TfrmZakladyAdministratora::Install()
{
    TfrmZakladyTemplate::Install();
    // The tests of the installation's laboratory, read once.
    if (dmSystem())
        Obsluz([this] { badaniaLab_ = BadaniaLaboratoriumInstalacjiCzytaj(*dmSystem()); });
    badania_->SetLocalDictionary(badaniaLab_.Pozycje);
    PodlaczUstawienia();
    UpdateFormState();
}

void TfrmZakladyAdministratora::SaveFormMemory()
{
    TfrmZakladyTemplate::SaveFormMemory();
}

void TfrmZakladyAdministratora::ActionListQelTestForm()
{
    TfrmZakladyTemplate::ActionListQelTestForm();
    TQelClientDataSet* ds = GlownyZbior();
    const bool jest = ds && ds->Active() && !ds->IsEmpty();
    const std::string grupa = jest || (ds && ds->State() == TDataSetState::dsInsert)
                                  ? Trim(ds->FieldByName("GRUPA").AsString())
                                  : std::string();
    for (const auto& [stan, wartosc] : StanyGrupyZakladu(grupa))
        SetFormState(stan, wartosc);
    // Another unit shown (not a field changed): its staff read.
    const std::int64_t klucz = jest ? ds->FieldByName("KLUCZ").AsInteger() : 0;
    if (osoby_ && klucz != kluczPracownikow_ && klucz >= 0) {
        kluczPracownikow_ = klucz;
        if (klucz > 0)
            osoby_->PracownicyOtworz(klucz);
        else
            osoby_->Pracownicy.Close();
        procedury_->ProceduryZakladuOtworz(klucz);
    }
    SetFormState("JESTPROCEDURA", procedury_ && procedury_->ProceduryZakladu.Active() &&
                                      !procedury_->ProceduryZakladu.IsEmpty());
    SetFormState("JESTPRACOWNIK", osoby_ && osoby_->Pracownicy.Active() && !osoby_->Pracownicy.IsEmpty());
    PokazWgGrupy(grupa);
    if (badania_)
        CzytajBadania();
    const bool wybor = GetFormState("ISDATA") && GetFormState("CANEDIT") && GetUserState("EDIT");
    for (TQelDBButtonedEdit* e : {instalacja_, firma_, teryt_}) {
        if (!e)
            continue;
        e->SetLeftButtonVisible(wybor);
        e->SetRightButtonVisible(wybor && e->KeyValue().AsInteger() > 0);
    }
}

void TfrmZakladyAdministratora::PokazWgGrupy(const std::string& grupa)
{
    if (typ_ && grupa != grupaTypu_) {
        grupaTypu_ = grupa;
        const TypJednostki t = TypJednostkiGrupy(grupa);
        ogolna_->setRowVisible(typ_, !t.Etykieta.empty());
        if (auto* l = qobject_cast<QLabel*>(ogolna_->labelForField(typ_)))
            l->setText(QString::fromStdString(t.Etykieta));
        if (!t.Slownik.empty())
            typ_->SetDictionary(t.Slownik);
        else
            typ_->SetLocalDictionary(t.Wartosci);
    }
    for (const auto& [w, pole] : wierszeGrup_)
        if (const char* litery = GrupyPolaZakladu(pole))
            ogolna_->setRowVisible(w, GrupaJestJedna(grupa, litery));
    const std::vector<std::string> widoczne = WidoczneStronyZakladu(grupa);
    QTabWidget* strony = Strony();
    QWidget* biezaca = strony->currentWidget();
    bool biezacaZnika = false;
    for (const auto& [nazwa, w] : strony_) {
        const bool pokaz = std::find(widoczne.begin(), widoczne.end(), nazwa) != widoczne.end();
        const int i = strony->indexOf(w);
        if (i < 0)
            continue;
        if (!pokaz && w == biezaca)
            biezacaZnika = true;
        strony->setTabVisible(i, pokaz);
    }
    if (biezacaZnika)
        PokazStrone(QStringLiteral("Dane ogólne"));
}

void TfrmZakladyAdministratora::DoEdycji()
{
    TdmZaklady* dm = dmZaklady();
    if (!dm || !dm->Zaklady.Active() || (dm->Zaklady.IsEmpty() && !Editing(dm->Zaklady)))
        throw Error("Brak danych jednostki");
    if (!Editing(dm->Zaklady))
        dm->Zaklady.Edit();
    if (dm->ZakladyMemo.Active() && !Editing(dm->ZakladyMemo))
        dm->ZakladyMemo.Edit();
}

void TfrmZakladyAdministratora::Wstepnie(const char* pole, const std::vector<std::string>& szablon)
{
    DoEdycji();
    TQelMemoRecordDataSet& memo = dmZaklady()->ZakladyMemo;
    memo.FieldByName(pole).SetAsString(DopiszSzablon(memo.FieldByName(pole).AsString(), szablon));
    memo.Post();
}

void TfrmZakladyAdministratora::Wyczysc(const char* pole)
{
    DoEdycji();
    TQelMemoRecordDataSet& memo = dmZaklady()->ZakladyMemo;
    memo.FieldByName(pole).Clear();
    memo.Post();
}

void TfrmZakladyAdministratora::OtworzProcedure()
{
    // Only where the procedure could be left may its dictionary be opened.
    auto* odlacz = ActionList()->findChild<TQelAction*>("actOdlaczProcedure");
    if (!odlacz || !odlacz->isEnabled() || !procedury_ || !procedury_->ProceduryZakladu.Active() ||
        procedury_->ProceduryZakladu.IsEmpty())
        return;
    const std::int64_t klucz = procedury_->ProceduryZakladu.FieldByName("PROCEDURA").AsInteger();
    if (klucz <= 0)
        return;
    FormRef<TqelForm> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.args = {static_cast<int>(klucz)};
    ExecuteFormByName("TfrmProcedury", okno, o, "Procedury medyczne");
    procedury_->ProceduryZakladuOtworz(dmZaklady()->Zaklady.FieldByName("KLUCZ").AsInteger());
    UpdateFormState();
}

void TfrmZakladyAdministratora::CzytajBadania()
{
    TdmZaklady* dm = dmZaklady();
    const bool jest = dm && dm->ZakladyMemo.Active();
    badania_->SetValue(jest ? KluczeBadan(dm->ZakladyMemo.FieldByName("BadaniaLaboratorium").AsString())
                            : std::string());
    badania_->setEnabled(jest && GetFormState("ISDATA") && GetFormState("CANEDIT") && GetUserState("EDIT"));
}

void TfrmZakladyAdministratora::ZapiszBadania()
{
    // Taken before the edit: the record put into edit shows the stored list.
    const std::string lista = ListaBadan(badaniaLab_.Pozycje, badania_->GetValue());
    DoEdycji();
    TQelMemoRecordDataSet& memo = dmZaklady()->ZakladyMemo;
    if (lista.empty())
        memo.FieldByName("BadaniaLaboratorium").Clear();
    else
        memo.FieldByName("BadaniaLaboratorium").SetAsString(lista);
    memo.Post();
    UpdateFormState();
}

void TfrmZakladyAdministratora::DomyslneBadania()
{
    TdmZaklady* dm = dmZaklady();
    if (!dm || !dm->ZakladyMemo.Active())
        return;
    TQelParamList dane;
    dane.SetParamText(dm->Zaklady.FieldByName("DANE").AsString());
    const ZestawyLaboratoryjne zestawy = ZestawyBadanLaboratoryjnych(dane, badaniaLab_.KodNaProcedure);
    TdlgCheckList dlg(PozycjeZestawow(dm->ZakladyMemo.FieldByName("BadaniaLaboratorium").AsString(),
                                      badaniaLab_.Pozycje),
                      "Domyślne badania laboratoryjne", this);
    dlg.SetSets(zestawy.Nazwy, zestawy.Zawartosci);
    if (!dlg.Execute())
        return;
    DoEdycji();
    if (Editing(dm->ZakladyMemo))
        dm->ZakladyMemo.Post();
    dane.SetParamText(dm->Zaklady.FieldByName("DANE").AsString());
    ZapiszZestawyBadanLaboratoryjnych(dane, {dlg.SetNames(), dlg.SetContents()});
    dm->Zaklady.FieldByName("DANE").SetAsString(dane.GetParamText());
    UpdateFormState();
}

void TfrmZakladyAdministratora::WybierzInstalacje()
{
    const std::int64_t klucz = WybranyKluczRejestru("TskInstalacjeNFZ", this, "Wybór instalacji NFZ");
    if (klucz <= 0)
        return;
    DoEdycji();
    instalacja_->WriteData(Variant(klucz), {});
    instalacja_->SetData(Variant(klucz), dmZaklady()->Zaklady.FieldByName("OpisInstalacji_NFZ").AsString());
    UpdateFormState();
}

void TfrmZakladyAdministratora::OtworzInstalacje()
{
    FormRef<TqelForm> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    ExecuteFormByName("TfrmInstalacjeNFZ", okno, o, "Instalacje NFZ");
}

void TfrmZakladyAdministratora::WybierzFirme()
{
    const std::int64_t klucz = WybranyKluczRejestru("TskFirmy", this, "Wybór firmy");
    if (klucz <= 0)
        return;
    DoEdycji();
    firma_->WriteData(Variant(klucz), {});
    firma_->SetData(Variant(klucz), dmZaklady()->Zaklady.FieldByName("OpisFirmy").AsString());
    UpdateFormState();
}

void ZarejestrujZakladyAdministratora()
{
    if (!FormFactoryRegistered("TfrmZaklady"))
        RegisterFormFactory("TfrmZaklady", [] { return new TfrmZakladyAdministratora(); });
}

} // namespace qel
