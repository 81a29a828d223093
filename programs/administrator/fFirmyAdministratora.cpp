#include "fFirmyAdministratora.h"

#include "AkcjaOkna.h"
#include "QelControls.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelPasswordHash.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dCertyfikatySystemu.h"
#include "dFirmy.h"
#include "dFirmyAdministratora.h"
#include "tSeekKodTeryt.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

namespace qel {

namespace {

// A certificate is a small file: a larger one is refused before it is read.
constexpr std::uint64_t kNajwiekszyPlik = 16u << 20;

bool Wartosc(TdmFirmy* dm, const char* pole)
{
    if (!dm || !dm->Firmy.Active() || dm->Firmy.IsEmpty())
        return false;
    DataSetField* f = dm->Firmy.FindField(pole);
    return f && !f->IsNull() && f->AsBoolean();
}

} // namespace

std::function<std::string()>& TfrmFirmyAdministratora::WybierzPlikCertyfikatu()
{
    static std::function<std::string()> choose = [] {
        return QFileDialog::getOpenFileName(nullptr, QStringLiteral("Certyfikat"), QString(),
                                            QStringLiteral("Pliki certyfikatów (*.pem *.p12);;Wszystkie pliki (*)"))
            .toStdString();
    };
    return choose;
}

TfrmFirmyAdministratora::TfrmFirmyAdministratora(QWidget* parent) : TfrmFirmy(parent)
{
    setWindowTitle(QStringLiteral("Kartoteka firm"));
    QFormLayout* opis = StronaOpisu();
    // The long labels of the medical data put their fields below them.
    opis->setRowWrapPolicy(QFormLayout::WrapLongRows);
    auto wiersz = [](QFormLayout* layout, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, layout->parentWidget());
        label->setWordWrap(true);
        label->setBuddy(field);
        layout->addRow(label, field);
        return label;
    };
    auto wiaz = [this](auto* control, std::string pole, bool memo) {
        wiazania_.push_back([control, pole, memo](TdmFirmy* dm) {
            if (!dm)
                control->SetDataSource(nullptr, {});
            else if (memo)
                control->SetDataSource(&dm->FirmyMemo, pole);
            else
                control->SetDataSource(&dm->Firmy, pole);
        });
    };
    auto lista = [&](QFormLayout* layout, const char* pole, const QString& caption, const char* slownik,
                     std::vector<std::string> wartosci = {}) {
        auto* c = new TQelDBComboBox(layout->parentWidget());
        c->setObjectName(QString("cb") + pole);
        if (slownik)
            c->SetDictionary(slownik);
        else
            c->SetLocalDictionary(wartosci);
        wiersz(layout, caption, c);
        wiaz(c, pole, false);
        return c;
    };
    auto edycja = [&](QFormLayout* layout, const char* pole, const QString& caption, bool memo = false) {
        auto* e = new TQelDBEdit(layout->parentWidget());
        e->setObjectName(QString("ed") + pole);
        wiersz(layout, caption, e);
        wiaz(e, pole, memo);
        return e;
    };

    // "Opis i adres firmy": the medical provider.
    lista(opis, "AKTYWNA", QStringLiteral("Aktywna"), "TakNie");
    edycja(opis, "KOD_SWIADCZ", QStringLiteral("Kod NFZ"));
    kodUs_ = lista(opis, "KOD_US", QString(), "KodyUrzedowSkarbowych");
    lista(opis, "TYP_SWD", QStringLiteral("Typ świadczeniodawcy"), nullptr,
          {"PL=Podmiot leczniczy(art.4 ustawy o dz.lecz.)", "PR=Praktyka zawodowa(art.5 ustawy o dz.lecz.)",
           "OF=os.fiz.inna niż w/w, z uprawn. "});
    auto* ksiega = new TQelDBEdit(opis->parentWidget());
    ksiega->setObjectName("edKSIEGA_REJESTROWA");
    etykietaKsiegi_ = wiersz(opis, QString::fromStdString(WidocznoscPolFirmy("", "", false, false).EtykietaKsiegi),
                             ksiega);
    wiaz(ksiega, "KSIEGA_REJESTROWA", false);
    izba_ = lista(opis, "IZBA_LEKARSKA", QStringLiteral("Izba lekarska"), nullptr, IzbyLekarskie());
    oid_ = edycja(opis, "P1_OID", QStringLiteral("Węzeł OID usługodawcy w systemie P1 (e-recepty, ...)"));
    teryt_ = new TQelDBButtonedEdit(opis->parentWidget());
    teryt_->setObjectName("edADRKODTERYT");
    teryt_->setReadOnly(true);
    wiersz(opis, QStringLiteral("J.admin."), teryt_);
    wiazania_.push_back([this](TdmFirmy* dm) {
        teryt_->SetDataField(dm ? &dm->Firmy : nullptr, dm ? "ADRKODTERYT" : "", dm ? "AdrKodTeryt_opis" : "");
    });
    auto obsluz = [this](const std::function<void()>& run) {
        try {
            run();
        } catch (const SilentAbort&) {
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        UpdateFormState();
    };
    teryt_->OnLeftButtonClick = [this, obsluz](TQelButtonedEdit&) { obsluz([this] { WybierzKodTeryt(); }); };
    teryt_->OnRightButtonClick = [this, obsluz](TQelButtonedEdit&) {
        obsluz([this] {
            DoEdycji();
            teryt_->WriteData(Variant(), {});
        });
    };

    // The firm's P1 data and certificates.
    daneP1_ = new QGroupBox(opis->parentWidget());
    daneP1_->setObjectName("gbDaneP1");
    auto* p1 = new QFormLayout(daneP1_);
    p1->setRowWrapPolicy(QFormLayout::WrapLongRows);
    auto* naglowek = new QLabel(QStringLiteral("Dane firmy w systemie P1 (należy podać wszystkie dane zgodnie z "
                                               "Rejestrem Podmiotów Medycznych albo nic)"),
                                daneP1_);
    naglowek->setWordWrap(true);
    p1->addRow(naglowek);
    edycja(p1, "P1_nazwa", QStringLiteral("Nazwa firmy"), true);
    auto* ulica = new TQelDBComboBox(daneP1_);
    ulica->setObjectName("cbP1_Ul_Pl");
    ulica->SetLocalDictionary({"ul.=ul.", "pl.=pl.", "-=-"});
    wiaz(ulica, "P1_Ul_Pl", true);
    wiersz(p1, QStringLiteral("Ulica / plac"), ulica);
    edycja(p1, "P1_ulica", QStringLiteral("Ulica"), true);
    edycja(p1, "P1_dom", QStringLiteral("Dom / lokal"), true);
    edycja(p1, "P1_lokal", QStringLiteral("Lokal"), true);
    edycja(p1, "P1_KodPoczt", QStringLiteral("Kod pocztowy"), true);
    edycja(p1, "P1_miejscowosc", QStringLiteral("Miejscowość"), true);
    edycja(p1, "P1_tel", QStringLiteral("Telefon"), true);
    opis->addRow(daneP1_);
    auto* certyfikaty = new QWidget(opis->parentWidget());
    certyfikaty_ = certyfikaty;
    auto* cert = new QFormLayout(certyfikaty);
    cert->setContentsMargins(0, 0, 0, 0);
    haslo_ = new QLineEdit(certyfikaty);
    haslo_->setObjectName("edP1_HASLO");
    haslo_->setEchoMode(QLineEdit::Password);
    connect(haslo_, &QLineEdit::editingFinished, this, [this] {
        if (!haslo_->isModified())
            return;
        try {
            HasloWpisane();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        UpdateFormState();
    });
    wiersz(cert, QStringLiteral("Hasło do certyfikatu"), haslo_);
    // What is typed may be shown; a stored password never is.
    auto* pokaz = new QCheckBox(QStringLiteral("Pokaż hasło"), certyfikaty);
    pokaz->setObjectName("chkPokazHaslo");
    connect(pokaz, &QCheckBox::toggled, this,
            [this](bool on) { haslo_->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    cert->addRow(pokaz);
    const char* stany = "[FORM]\nCANEDIT\nISDATA\n[USER]\nEDIT";
    actCertP1 = AkcjaOkna(*this, "actCertP1", QStringLiteral("Pobierz"), stany, [this] { Certyfikat(false); });
    actCertTLSP1 = AkcjaOkna(*this, "actCertTLSP1", QStringLiteral("Pobierz"), stany, [this] { Certyfikat(true); });
    for (auto [akcja, przycisk, nazwa, opisCert] :
         {std::tuple{actCertP1, &certP1_, "btnCertP1", "Certyfikat WS_Security P1"},
          std::tuple{actCertTLSP1, &certTls_, "btnCertTLSP1", "Certyfikat TLS P1"}}) {
        // The certificate itself is never shown: "***" stands for a loaded one.
        auto* rzad = new QWidget(certyfikaty);
        auto* uklad = new QHBoxLayout(rzad);
        uklad->setContentsMargins(0, 0, 0, 0);
        auto* stan = new QLineEdit(rzad);
        stan->setObjectName(QString(nazwa) + "Stan");
        stan->setReadOnly(true);
        uklad->addWidget(stan, 1);
        auto* b = new QPushButton(QStringLiteral("Pobierz"), rzad);
        b->setObjectName(nazwa);
        akcja->LinkControl(b);
        connect(b, &QPushButton::clicked, akcja, &QAction::trigger);
        uklad->addWidget(b);
        *przycisk = b;
        auto* label = new QLabel(QString::fromUtf8(opisCert), certyfikaty);
        label->setBuddy(stan);
        cert->addRow(label, rzad);
    }
    opis->addRow(certyfikaty);

    // "Adres korespondencyjny i inne".
    QFormLayout* kor = NowaStrona(QStringLiteral("Adres korespondencyjny i inne"));
    for (auto [pole, etykieta] : std::vector<std::pair<const char*, const char*>>{
             {"KORKRAJ", "Kraj"}, {"KORWOJEWODZTWO", "Województwo"}, {"KORGMINA", "Gmina"},
             {"KORPOWIAT", "Powiat"}, {"KORKODPOCZTOWY", "Kod pocztowy"}, {"KORMIEJSCOWOSC", "Miejscowość"},
             {"KORULICA", "Ulica"}, {"KORDOM", "Dom / lokal"}, {"KORLOKAL", "Lokal"}, {"KORTELEFON", "Telefon"},
             {"KORFAX", "Fax"}, {"KORSKRYTKA", "Skr. pocztowa"}, {"KORPOCZTA", "Poczta"},
             {"KORMAIL", "Adres e-mail"}})
        edycja(kor, pole, QString::fromUtf8(etykieta));
    auto* zsmopl = new QGroupBox(QStringLiteral("w Rejestrze Aptek lub Hurtowni farmaceutycznych"), kor->parentWidget());
    auto* zs = new QFormLayout(zsmopl);
    lista(zs, "ZSMOPL_PODMIOT", QStringLiteral("Podmiot"), "ZSMOPL_PODMIOT");
    lista(zs, "ZSMOPL_RODZAJ", QStringLiteral("Rodzaj"), "ZSMOPL_RODZAJ");
    edycja(zs, "ZSMOPL_ID", QStringLiteral("Identyfikator"));
    kor->addRow(zsmopl);

    // "Uwagi".
    QFormLayout* uwagi = NowaStrona(QStringLiteral("Uwagi"));
    auto* memo = new TQelDBMemo(uwagi->parentWidget());
    memo->setObjectName("mmUwagi");
    uwagi->addRow(memo);
    wiaz(memo, "UWAGI", false);

    // The register checks in the menu of a button beside the NIP. Filling the
    // firm from the REGON register changes it: only who may edit it may.
    TQelDBEdit* nip = Edytor("NIP");
    auto* rzad = nip ? new QWidget(nip->parentWidget()) : nullptr;
    if (QLayoutItem* byly = rzad ? opis->replaceWidget(nip, rzad) : nullptr) {
        delete byly;
        auto* h = new QHBoxLayout(rzad);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(nip, 1);
        rejestry_ = new QPushButton(QStringLiteral("Rejestry"), rzad);
        rejestry_->setObjectName("btnRejestry");
        h->addWidget(rejestry_);
        auto* menu = new QMenu(rejestry_);
        for (auto [nazwa, tekst, stany, praca] :
             {std::tuple<const char*, const char*, const char*, std::function<void()>>{
                  "actSprawdzNip", "Sprawdzenie statusu podmiotu w VAT", "[FORM]\nISDATA\nJESTNIP",
                  [this] { InfoMessage(dmFirmy()->SprawdzenieNIPNaDzis(dmFirmy()->Firmy.FieldByName("NIP").AsString())); }},
              {"actDaneRegon", "Dane o firmie w systemie REGON (wg NIP)",
               "[FORM]\nISDATA\nJESTNIP\nCANEDIT\n[USER]\nEDIT", [this] { PobierzDaneRegon(); }},
              {"actPelnyRegon", "Pełne dane o firmie w systemie REGON (wg REGON)",
               "[FORM]\nISDATA\nJESTREGON\nCANEDIT\n[USER]\nEDIT", [this] { PobierzDanePelnyRegon(); }}}) {
            auto* a = AkcjaOkna(*this, nazwa, QString::fromUtf8(tekst), stany, [praca] {
                try {
                    praca();
                } catch (const SilentAbort&) {
                } catch (const std::exception& e) {
                    ShowActionError(e);
                }
            });
            menu->addAction(a);
        }
        rejestry_->setMenu(menu);
    }
    // The form's pop-up menu: the firm's units, and in the maker's own
    // database the registration of the firm in its online service.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        if (actJednostki)
            menu.addAction(actJednostki);
        if (GetFormState("TARVEL") && actFirmaDoSerwera)
            menu.addMenu(QStringLiteral("TARVEL"))->addAction(actFirmaDoSerwera);
        menu.exec(mapToGlobal(pos));
    });

    // The pages scroll: the first is longer than the screen.
    PrzewijaneStrony();
}

TfrmFirmyAdministratora::~TfrmFirmyAdministratora()
{
    for (const auto& w : wiazania_)
        w(nullptr);
}

void TfrmFirmyAdministratora::Podlacz()
{
    if (podlaczony_ == dmFirmy())
        return;
    podlaczony_ = dmFirmy();
    for (const auto& w : wiazania_)
        w(podlaczony_);
}

void TfrmFirmyAdministratora::Install()
{
    TfrmFirmy::Install();
    Podlacz();
    UpdateFormState();
}

void TfrmFirmyAdministratora::ActionListQelTestForm()
{
    TfrmFirmy::ActionListQelTestForm();
    TdmFirmy* dm = dmFirmy();
    const bool jest = dm && dm->Firmy.Active() && (!dm->Firmy.IsEmpty() || dm->Firmy.State() == TDataSetState::dsInsert);
    auto tekst = [&](const char* pole) { return jest ? Trim(dm->Firmy.FieldByName(pole).AsString()) : std::string(); };
    const WidocznoscFirmy w =
        WidocznoscPolFirmy(tekst("GRUPA"), tekst("TYP_SWD"), Wartosc(dm, "Wlasciciel"), Wartosc(dm, "DodWlasciciel"));
    QFormLayout* opis = StronaOpisu();
    if (kodUs_)
        opis->setRowVisible(kodUs_, w.KodUrzedu);
    if (izba_)
        opis->setRowVisible(izba_, w.IzbaLekarska);
    if (etykietaKsiegi_)
        etykietaKsiegi_->setText(QString::fromStdString(w.EtykietaKsiegi));
    if (oid_)
        opis->setRowVisible(oid_, w.DaneP1);
    if (daneP1_)
        opis->setRowVisible(daneP1_, w.DaneP1);
    if (certyfikaty_)
        opis->setRowVisible(certyfikaty_, w.Certyfikaty);
    for (auto [akcja, przycisk, kolumna] :
         {std::tuple{actCertP1, certP1_, "P1_CERT_P1"}, std::tuple{actCertTLSP1, certTls_, "P1_CERT_TLS"}}) {
        if (!akcja)
            continue;
        const QString caption = tekst(kolumna).empty() ? QStringLiteral("Pobierz") : QStringLiteral("Usuń");
        akcja->setText(caption);
        if (przycisk) {
            przycisk->setText(caption);
            if (auto* stan = przycisk->parentWidget()->findChild<QLineEdit*>())
                stan->setText(QString::fromStdString(MaskedSecretText(tekst(kolumna))));
        }
    }
    if (rejestry_)
        rejestry_->setEnabled(GetFormState("ISDATA") && (GetFormState("JESTNIP") || GetFormState("JESTREGON")));
    const bool wybor = jest && GetFormState("CANEDIT") && GetUserState("EDIT");
    if (teryt_) {
        teryt_->SetLeftButtonVisible(wybor);
        teryt_->SetRightButtonVisible(wybor && !tekst("ADRKODTERYT").empty());
    }
    if (haslo_) {
        haslo_->setEnabled(wybor);
        const std::string stored = tekst("P1_HASLO");
        if (!haslo_->hasFocus())
            haslo_->setPlaceholderText(QString::fromStdString(MaskedSecretText(stored)));
    }
}

void TfrmFirmyAdministratora::DoEdycji()
{
    TdmFirmy* dm = dmFirmy();
    if (!dm || !dm->Firmy.Active() || (dm->Firmy.IsEmpty() && !Editing(dm->Firmy)))
        throw Error("Brak danych firmy");
    if (!Editing(dm->Firmy))
        dm->Firmy.Edit();
}

void TfrmFirmyAdministratora::WybierzKodTeryt()
{
    std::string kod;
    if (ExecuteTreeSeekArgs(trSeekKodTeryt, kod, {}, true) && !kod.empty()) {
        DoEdycji();
        dmFirmy()->Firmy.FieldByName("ADRKODTERYT").SetAsString(kod);
    }
}

void TfrmFirmyAdministratora::HasloWpisane()
{
    std::string clear = haslo_->text().toStdString();
    haslo_->setModified(false);
    haslo_->clear();
    if (clear.empty())
        return;
    dmFirmy()->ZapiszSekret("P1_HASLO", clear);
    WipeString(clear);
}

void TfrmFirmyAdministratora::Certyfikat(bool tls)
{
    TdmFirmy* dm = dmFirmy();
    if (!dm)
        return;
    if (!Trim(dm->Firmy.FieldByName(tls ? "P1_CERT_TLS" : "P1_CERT_P1").AsString()).empty()) {
        UsunCertyfikatFirmy(*dm, tls);
        return;
    }
    // A password typed and not yet taken counts.
    if (haslo_ && !haslo_->text().isEmpty())
        HasloWpisane();
    const std::string plik = WybierzPlikCertyfikatu()();
    if (plik.empty())
        return;
    const TQelParamList brak;
    TQelProgram* program = TQelProgram::Current();
    WczytajCertyfikatFirmy(*dm, plik, ReadFileBytes(plik, kNajwiekszyPlik), tls,
                           HasloDomyslneCertyfikatu(program ? program->IniFile() : brak));
}

void ZarejestrujFirmyAdministratora()
{
    if (!FormFactoryRegistered("TfrmFirmy"))
        RegisterFormFactory("TfrmFirmy", [] { return new TfrmFirmyAdministratora(); });
}

} // namespace qel
