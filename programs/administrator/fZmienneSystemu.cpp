#include "fZmienneSystemu.h"
#include "AdministratorForms.h"

#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelSessions.h"
#include "QelText.h"
#include "QelUserData.h"
#include "QelUserInteraction.h"
#include "QelControls.h"
#include "QelForms.h"
#include "QelOpenData.h"
#include "QelPodmioty.h"
#include "RegisterForms.h"
#include "dCertyfikatySystemu.h"
#include "sFirmy.h"
#include "dZUS_2021.h"

#include <QFileDialog>
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

TQelProgram& Program()
{
    return ProgramAdministratora();
}

// A password field with its "Pokaż hasło" check box: ticked, the password
// shown in clear (the one typed, else the stored one); unticked, masked. A
// stored password that cannot be revealed leaves the box unticked.
QWidget* PoleHasla(QWidget* parent, QLineEdit*& edit, std::function<std::string()> stored, bool set)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(box);
    edit->setEchoMode(QLineEdit::Password);
    if (set)
        edit->setPlaceholderText(QStringLiteral("***"));
    auto* show = new QCheckBox(QStringLiteral("Pokaż hasło"), box);
    QLineEdit* e = edit;
    QObject::connect(show, &QCheckBox::toggled, box, [e, show, stored, set](bool jawne) {
        if (!jawne) {
            e->setEchoMode(QLineEdit::Password);
            e->setPlaceholderText(set ? QStringLiteral("***") : QString());
            return;
        }
        bool shown = false;
        RunHandler([&] {
            if (e->text().isEmpty() && stored)
                e->setPlaceholderText(Q(stored()));
            e->setEchoMode(QLineEdit::Normal);
            shown = true;
        });
        if (!shown) {
            const QSignalBlocker blocker(show);
            show->setChecked(false);
        }
    });
    row->addWidget(edit, 1);
    row->addWidget(show);
    return box;
}

} // namespace

TfrmZmienneSystemu::TfrmZmienneSystemu(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("frmZmienneSystemu");
    setWindowTitle(QStringLiteral("Zmiene systemu"));
    acnOK->setText(QStringLiteral("&Zapisz zmiany"));
    btnOK->setText(acnOK->text());
    acnCancel->setText(QStringLiteral("&Anuluj zmiany"));
    btnCancel->setText(acnCancel->text());
    tabs_ = new QTabWidget(DataArea());
    tabs_->setObjectName("pcZmienne");
    DataLayout()->addWidget(tabs_);
    for (const char* t : {"Instalacyjne", "Systemy zewnętrzne", "Wskaźniki medyczne", "Powiadomienia",
                          "Adresy e-mail", "Formaty"})
        Strona(t);
    acnOK->OnExecute = [this](TQelAction&) { Zapisz(); };
    // "Anuluj zmiany" discards what waits and closes.
    acnCancel->OnExecute = [this](TQelAction&) { anulowanie_ = true; };
    resize(1000, 680);
}

TfrmZmienneSystemu::~TfrmZmienneSystemu() = default;

QWidget* TfrmZmienneSystemu::Strona(const std::string& title)
{
    if (auto it = strony_.find(title); it != strony_.end())
        return it->second;
    auto* scroll = new QScrollArea(tabs_);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget(scroll);
    new QFormLayout(page);
    scroll->setWidget(page);
    tabs_->addTab(scroll, Q(title));
    strony_[title] = page;
    return page;
}

void TfrmZmienneSystemu::Install()
{
    if (Installed())
        return;
    TQelProgram& program = Program();
    dm_ = std::make_unique<TdmZmienneSystemu>(LoadSecretKey(program.IniFile()));
    dm_->Otworz(program);
    dm_->PodmiotyOtworz(program);
    DodajPola(UkladZmiennych(), false);
    DodajPola(UkladFormatow(), true);
    // The SMS gateway "PLUS" signs in with an own certificate, kept as the
    // file's bytes.
    QWidget* grupaSms = grupy_.count("Powiadomienia/SMS") ? grupy_["Powiadomienia/SMS"] : Strona("Powiadomienia");
    auto* powiadomienia = qobject_cast<QFormLayout*>(grupaSms->layout());
    QWidget* sms = PrzyciskCertyfikatu(grupaSms, "SMS_CERT_WLASNY", "certyfikat SMS",
                                       [this] { PlikCertyfikatu("SMS_CERT_WLASNY"); });
    int wiersz = powiadomienia->rowCount();
    if (auto it = wiersze_.find("PowSMSCertHaslo"); it != wiersze_.end()) {
        QFormLayout::ItemRole rola;
        powiadomienia->getWidgetPosition(it->second, &wiersz, &rola);
        wiersz = wiersz < 0 ? powiadomienia->rowCount() : wiersz + 1;
    }
    powiadomienia->insertRow(wiersz, QStringLiteral("Certyfikat własny"), sms);
    wiersze_["SMS_CERT_WLASNY"] = sms;
    if (auto it = pola_.find(ZmiennaWgNazwy(UkladZmiennych(), "PowSMSDostawca")); it != pola_.end())
        if (auto* dostawca = qobject_cast<QComboBox*>(it->second))
            connect(dostawca, &QComboBox::currentIndexChanged, this, [this] { Stany(); });
    // The ZUS channel's login of the e-ZLA exchange.
    auto* zewn = qobject_cast<QFormLayout*>(Strona("Systemy zewnętrzne")->layout());
    auto* zus = new QGroupBox(QStringLiteral("ZUS - e-ZLA"), Strona("Systemy zewnętrzne"));
    auto* zusForm = new QFormLayout(zus);
    zusUzytkownik_ = new QLineEdit(Q(dm_->Zmienne().ReadAsString("ZUS", "Uzytkownik")), zus);
    zusForm->addRow(QStringLiteral("Użytkownik ZUS"), zusUzytkownik_);
    const bool zusSet = !dm_->Zmienne().ReadAsString("ZUS", "Haslo").empty();
    zusForm->addRow(QStringLiteral("Hasło ZUS"),
                    PoleHasla(zus, zusHaslo_,
                              [this] {
                                  return RevealSecret(dm_->Zmienne().ReadAsString("ZUS", "Haslo"), zus::kHasloZusKolumna,
                                                      LoadSecretKey(Program().IniFile()));
                              },
                              zusSet));
    zewn->addRow(zus);
    // The P1 certificates, converted here from PKCS#12: the private key is
    // never sent to an outside service.
    auto* p1 = new QGroupBox(QStringLiteral("P1 - certyfikaty"), Strona("Systemy zewnętrzne"));
    auto* p1Form = new QFormLayout(p1);
    p1Form->addRow(QStringLiteral("Hasło certyfikatu"),
                   PoleHasla(p1, hasloP1_, [this] { return dm_->Kolumna("P1_HASLO"); },
                             dm_->KolumnaUstawiona("P1_HASLO")));
    auto* p1Buttons = new QHBoxLayout();
    p1Buttons->addWidget(PrzyciskCertyfikatu(p1, "P1_CERT_P1", "certyfikat P1", [this] { PobierzCertyfikat(false); }));
    p1Buttons->addWidget(
        PrzyciskCertyfikatu(p1, "P1_CERT_TLS", "certyfikat TLS dla P1", [this] { PobierzCertyfikat(true); }));
    auto* xsl = new QPushButton(QStringLiteral("Pobierz arkusz stylów P1"), p1);
    xsl->setObjectName("btnArkuszStylowP1");
    connect(xsl, &QPushButton::clicked, this, [this] { RunHandler([&] { PobierzArkuszStylow(); }); });
    p1Buttons->addWidget(xsl);
    p1Buttons->addStretch(1);
    p1Form->addRow(p1Buttons);
    arkusz_ = new QLabel(Q(Trim(dm_->Kolumna("P1_TNAZWAPLIKU"))), p1);
    arkusz_->setObjectName("lblArkuszStylowP1");
    p1Form->addRow(QStringLiteral("Arkusz stylów"), arkusz_);
    // The JPK files' certificate, kept as the file's bytes.
    auto* jpk = new QHBoxLayout();
    jpk->addWidget(PrzyciskCertyfikatu(Strona("Systemy zewnętrzne"), "JPK_CERT_JPK", "certyfikat JPK",
                                       [this] { PlikCertyfikatu("JPK_CERT_JPK"); }));
    jpk->addStretch(1);
    zewn->addRow(QStringLiteral("JPK"), jpk);
    p1Form->addRow(new QLabel(QStringLiteral("Certyfikat .p12 / .pfx jest przekształcany na tym komputerze; "
                                             "bez podanego hasła certyfikat .pem dostaje hasło domyślne instalacji."),
                              p1));
    zewn->addRow(p1);
    // The e-WUŚ logins: the general one, then each NFZ installation in use.
    auto* ewus = new QGroupBox(QStringLiteral("e-WUŚ"), Strona("Instalacyjne"));
    auto* ewusRow = new QHBoxLayout(ewus);
    auto* set = new QToolButton(ewus);
    set->setText(QStringLiteral("e-WUŚ, ..."));
    set->setPopupMode(QToolButton::InstantPopup);
    auto* del = new QToolButton(ewus);
    del->setText(QStringLiteral("Usuń e-WUŚ, ..."));
    del->setPopupMode(QToolButton::InstantPopup);
    auto* setMenu = new QMenu(set);
    auto* delMenu = new QMenu(del);
    std::vector<std::pair<int, std::string>> installations{{0, "Instalacja ogólna - e-WUŚ, ..."}};
    for (auto& i : InstalacjeEwus(program))
        installations.push_back(std::move(i));
    for (const auto& [key, caption] : installations) {
        const int k = key;
        setMenu->addAction(Q(caption), this, [this, k] { RunHandler([&] { UstawEwus(k); }); });
        delMenu->addAction(Q(caption), this, [this, k] { RunHandler([&] { UsunEwus(k); }); });
    }
    set->setMenu(setMenu);
    del->setMenu(delMenu);
    ewusRow->addWidget(set);
    ewusRow->addWidget(del);
    ewusRow->addStretch(1);
    qobject_cast<QFormLayout*>(Strona("Instalacyjne")->layout())->addRow(ewus);
    // The financial entities: the firms whose books the system keeps.
    auto* podmioty = new QGroupBox(QStringLiteral("Podmioty finansowe"), Strona("Instalacyjne"));
    auto* podmiotyUklad = new QVBoxLayout(podmioty);
    podmioty_ = new QTableWidget(0, 3, podmioty);
    podmioty_->setObjectName("grdPodmiotyFinansowe");
    podmioty_->setHorizontalHeaderLabels(
        {QStringLiteral("Firma"), QStringLiteral("Plan kont"), QStringLiteral("Rejestry rozrachunkowe")});
    podmioty_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    podmioty_->setSelectionBehavior(QAbstractItemView::SelectRows);
    podmioty_->setSelectionMode(QAbstractItemView::SingleSelection);
    podmioty_->verticalHeader()->hide();
    podmioty_->horizontalHeader()->setStretchLastSection(true);
    podmioty_->setColumnWidth(0, 420);
    podmioty_->setColumnWidth(1, 200);
    podmioty_->setMinimumHeight(110);
    podmioty_->setMaximumHeight(160);
    podmiotyUklad->addWidget(podmioty_);
    auto* podmiotyPrzyciski = new QHBoxLayout();
    auto* dodaj = new QPushButton(QStringLiteral("Dodaj podmiot finansowy"), podmioty);
    auto* usun = new QPushButton(QStringLiteral("Usuń podmiot finansowy"), podmioty);
    connect(dodaj, &QPushButton::clicked, this, [this] { RunHandler([&] { DodajPodmiot(); }); });
    connect(usun, &QPushButton::clicked, this, [this] { RunHandler([&] { UsunPodmiot(); }); });
    podmiotyPrzyciski->addWidget(dodaj);
    podmiotyPrzyciski->addWidget(usun);
    podmiotyPrzyciski->addStretch(1);
    podmiotyUklad->addLayout(podmiotyPrzyciski);
    qobject_cast<QFormLayout*>(Strona("Instalacyjne")->layout())->addRow(podmioty);
    OdswiezPodmioty();
    // The raw texts: protected values as stored, never a clear secret.
    tekst_ = new QPlainTextEdit(tabs_);
    tekst_->setReadOnly(true);
    tabs_->addTab(tekst_, QStringLiteral("Zmienne tekstowo"));
    wykazy_ = new QPlainTextEdit(Q(dm_->Wykazy()), tabs_);
    wykazy_->setReadOnly(true);
    tabs_->addTab(wykazy_, QStringLiteral("Słowniki"));
    OdswiezTekst();
    Stany();
    tabs_->setCurrentIndex(0);
    {
        TdmZmienneSystemu naPoczatku = ZPol();
        zmienneNaPoczatku_ = naPoczatku.Zmienne().GetParamText();
        formatyNaPoczatku_ = naPoczatku.Formaty().GetParamText();
    }
    TdlgDialogs::Install();
}

void TfrmZmienneSystemu::DodajPola(const std::vector<ZmiennaUkladu>& uklad, bool formaty)
{
    for (const ZmiennaUkladu& z : uklad) {
        if (z.ukryta || !*z.zakladka)
            continue;
        QWidget* page = Strona(z.zakladka);
        auto* form = qobject_cast<QFormLayout*>(page->layout());
        // A variable of a group stands in the group's box on its tab.
        if (const std::string grupa = GrupaZmiennej(z); !grupa.empty()) {
            const std::string klucz = std::string(z.zakladka) + "/" + grupa;
            auto it = grupy_.find(klucz);
            if (it == grupy_.end()) {
                auto* box = new QGroupBox(Q(grupa), page);
                new QFormLayout(box);
                form->addRow(box);
                it = grupy_.emplace(klucz, box).first;
            }
            page = it->second;
            form = qobject_cast<QFormLayout*>(page->layout());
        }
        const QString label = Q(*z.etykieta ? z.etykieta : z.nazwa);
        TQelParamList& text = formaty ? dm_->Formaty() : dm_->Zmienne();
        if (!formaty && (std::string(z.nazwa) == "Firma" || std::string(z.nazwa) == "UrzadSkarbowy" ||
                         std::string(z.nazwa) == "OddzialNFZ")) {
            // A firm of the register: its name and address shown, its key
            // stored; chosen through the firm look-up (the tax office among
            // the firms of group "U"), cleared by the right button.
            auto* edit = new TQelButtonedEdit(page);
            edit->setObjectName(Q(std::string("ed") + z.nazwa));
            const std::int64_t klucz = text.ReadAsInteger(z.sekcja, z.klucz, 0);
            std::string opis;
            if (klucz > 0)
                NazwaIAdresPodmiotu("K", klucz, opis);
            edit->SetData(klucz > 0 ? Variant(klucz) : Variant(), opis);
            const bool urzad = std::string(z.nazwa) == "UrzadSkarbowy";
            const bool czyszczenie = std::string(z.nazwa) != "Firma";
            edit->SetRightButtonVisible(czyszczenie && klucz > 0);
            edit->OnLeftButtonClick = [this, urzad, czyszczenie](TQelButtonedEdit& e) {
                RunHandler([&] {
                    const std::int64_t wybrana =
                        WybranyKluczRejestru("TskFirmy", this, "Wybór firmy",
                                             urzad ? Args{Arg(0), Arg(std::string("U"))} : Args{});
                    if (wybrana <= 0)
                        return;
                    std::string nazwa;
                    NazwaIAdresPodmiotu("K", wybrana, nazwa);
                    e.SetData(Variant(wybrana), nazwa);
                    e.SetRightButtonVisible(czyszczenie);
                });
            };
            edit->OnRightButtonClick = [](TQelButtonedEdit& e) {
                e.SetData(Variant(), {});
                e.SetRightButtonVisible(false);
            };
            form->addRow(label, edit);
            pola_[&z] = edit;
            wiersze_[z.nazwa] = edit;
        } else if (z.typ == 'B') {
            auto* box = new QCheckBox(label, page);
            box->setChecked(OdczytajZmienna(text, z) == "T");
            form->addRow(box);
            pola_[&z] = box;
            wiersze_[z.nazwa] = box;
        } else if (const WyboryZmiennej* choices = Wybory(z); choices || !WykazZmiennej(z).empty()) {
            // A coded variable: its texts offered (fixed ones, or the entries
            // of its data list), its code stored.
            const WyboryZmiennej wykaz = choices ? WyboryZmiennej() : PozycjeWykazu(dm_->Wykazy(), WykazZmiennej(z));
            if (!choices)
                choices = &wykaz;
            auto* combo = new QComboBox(page);
            combo->addItem(QString(), QString());
            for (const auto& [code, shown] : *choices)
                combo->addItem(Q(shown), Q(code));
            const std::string stored = OdczytajZmienna(text, z);
            int at = combo->findData(Q(stored));
            if (at < 0 && !stored.empty()) {
                combo->addItem(Q(stored), Q(stored));
                at = combo->count() - 1;
            }
            combo->setCurrentIndex(at < 0 ? 0 : at);
            form->addRow(label, combo);
            pola_[&z] = combo;
            wiersze_[z.nazwa] = combo;
        } else if (z.typ == 'U') {
            auto* memo = new QPlainTextEdit(Q(OdczytajZmienna(text, z)), page);
            memo->setFixedHeight(70);
            form->addRow(label, memo);
            pola_[&z] = memo;
            wiersze_[z.nazwa] = memo;
        } else if (!formaty && ZmiennaChroniona(z)) {
            QLineEdit* edit = nullptr;
            const ZmiennaUkladu* zp = &z;
            QWidget* box = PoleHasla(page, edit, [this, zp] { return dm_->Sekret(*zp); }, dm_->SekretUstawiony(z));
            form->addRow(label, box);
            pola_[&z] = edit;
            wiersze_[z.nazwa] = box;
        } else {
            auto* edit = new QLineEdit(Q(OdczytajZmienna(text, z)), page);
            if (z.typ == 'C' && z.rozmiar > 0)
                edit->setToolTip(QStringLiteral("Najwyżej %1 znaków").arg(z.rozmiar));
            form->addRow(label, edit);
            pola_[&z] = edit;
            wiersze_[z.nazwa] = edit;
        }
    }
}

void TfrmZmienneSystemu::OdswiezTekst()
{
    if (tekst_)
        tekst_->setPlainText(Q(TekstZmiennychDoPokazania(dm_->Zmienne())));
}

namespace {

// The open dialog of a file of one kind.
std::function<std::string()> WyborPliku(const QString& title, const QString& filter)
{
    return [title, filter] { return QFileDialog::getOpenFileName(nullptr, title, QString(), filter).toStdString(); };
}

// A certificate or style sheet is a small file: a larger one is refused
// before it is read.
constexpr std::uint64_t kNajwiekszyPlik = 16u << 20;

std::string BajtyPliku(const std::string& plik) { return ReadFileBytes(plik, kNajwiekszyPlik); }

} // namespace

std::function<std::string()>& TfrmZmienneSystemu::WybierzPlikCertyfikatu()
{
    static std::function<std::string()> choose =
        WyborPliku(QStringLiteral("Certyfikat"),
                   QStringLiteral("Pliki certyfikatów (*.pem *.cer *.p12);;Wszystkie pliki (*)"));
    return choose;
}

std::function<std::string()>& TfrmZmienneSystemu::WybierzArkuszStylow()
{
    static std::function<std::string()> choose =
        WyborPliku(QStringLiteral("Arkusz stylów"), QStringLiteral("Arkusz stylów (*.xsl)"));
    return choose;
}

QPushButton* TfrmZmienneSystemu::PrzyciskCertyfikatu(QWidget* parent, const std::string& kolumna,
                                                     const std::string& nazwa, std::function<void()> pobierz)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(Q("btn" + kolumna));
    connect(b, &QPushButton::clicked, this, [this, kolumna, pobierz] {
        RunHandler([&] {
            // A stored certificate is removed; none: one is loaded.
            if (dm_->KolumnaUstawiona(kolumna))
                dm_->UstawKolumne(kolumna, "");
            else
                pobierz();
            Stany();
        });
    });
    certyfikaty_.push_back({b, {kolumna, nazwa}});
    return b;
}

void TfrmZmienneSystemu::Stany()
{
    for (auto& [button, opis] : certyfikaty_)
        button->setText(Q((dm_->KolumnaUstawiona(opis.first) ? "Usuń " : "Pobierz ") + opis.second));
    // The SMS gateway's fields of the chosen provider.
    std::string dostawca;
    if (auto it = pola_.find(ZmiennaWgNazwy(UkladZmiennych(), "PowSMSDostawca")); it != pola_.end())
        if (auto* combo = qobject_cast<QComboBox*>(it->second))
            dostawca = combo->currentData().toString().toStdString();
    const bool bramka = dostawca == "SMSAPI" || dostawca == "PLUS" || dostawca == "PLAYSMS";
    auto pokaz = [this](const char* nazwa, bool widoczny) {
        auto it = wiersze_.find(nazwa);
        if (it == wiersze_.end())
            return;
        for (QWidget* w = it->second->parentWidget(); w; w = w->parentWidget())
            if (auto* form = qobject_cast<QFormLayout*>(w->layout())) {
                form->setRowVisible(it->second, widoczny);
                return;
            }
    };
    for (const char* n : {"PowSMSUser", "PowSMSHaslo", "PowSMSPolskieZnaki"})
        pokaz(n, bramka);
    pokaz("PowSMSSSL", dostawca == "SMSAPI");
    for (const char* n : {"SMS_CERT_WLASNY", "PowSMSServiceID", "PowSMSCertHaslo"})
        pokaz(n, dostawca == "PLUS");
}

void TfrmZmienneSystemu::PobierzCertyfikat(bool tls)
{
    const std::string plik = WybierzPlikCertyfikatu()();
    if (plik.empty())
        return;
    TQelProgram& program = Program();
    // The password typed, else the one stored.
    std::string haslo = hasloP1_->text().toStdString();
    if (haslo.empty() && dm_->KolumnaUstawiona("P1_HASLO"))
        haslo = dm_->Kolumna("P1_HASLO");
    const CertyfikatP1 c =
        PrzygotujCertyfikatP1(plik, BajtyPliku(plik), haslo, tls, HasloDomyslneCertyfikatu(program.IniFile()));
    // Kept until "Zapisz zmiany"; the password with it.
    UstawCertyfikatP1(*dm_, c, tls);
    if (!dm_->KolumnaUstawiona("P1_HASLO"))
        dm_->UstawKolumne("P1_HASLO", c.haslo);
    hasloP1_->clear();
    OdswiezTekst();
}

void TfrmZmienneSystemu::PlikCertyfikatu(const std::string& kolumna)
{
    const std::string plik = WybierzPlikCertyfikatu()();
    if (!plik.empty())
        dm_->UstawKolumne(kolumna, BajtyPliku(plik));
}

void TfrmZmienneSystemu::PobierzArkuszStylow()
{
    const std::string plik = WybierzArkuszStylow() ? WybierzArkuszStylow()() : std::string();
    if (plik.empty())
        return;
    const std::string nazwa = std::filesystem::path(plik).filename().string();
    const std::string zawartosc = BajtyPliku(plik);
    dm_->UstawKolumne("P1_TNAZWAPLIKU", nazwa);
    dm_->UstawKolumne("P1_TRANSFORMATA", zawartosc);
    arkusz_->setText(Q(nazwa));
}

void TfrmZmienneSystemu::OdswiezPodmioty()
{
    const std::vector<PodmiotFinansowy>& lista = dm_->Podmioty();
    podmioty_->setRowCount(static_cast<int>(lista.size()));
    int wiersz = 0;
    for (const PodmiotFinansowy& p : lista) {
        std::string nazwa;
        NazwaIAdresPodmiotu("K", p.firma, nazwa);
        const std::string pola[] = {nazwa, p.opisPlanKont, p.opisRejestry};
        for (int k = 0; k < 3; ++k)
            podmioty_->setItem(wiersz, k, new QTableWidgetItem(Q(pola[k])));
        ++wiersz;
    }
}

void TfrmZmienneSystemu::DodajPodmiot()
{
    const std::int64_t firma = WybranyKluczRejestru("TskFirmy", this, "Wybór firmy");
    if (firma <= 0)
        return;
    // Stored with the variables at "Zapisz zmiany".
    dm_->DodajPodmiot(static_cast<int>(firma));
    OdswiezPodmioty();
}

void TfrmZmienneSystemu::UsunPodmiot()
{
    const int wiersz = podmioty_->currentRow();
    if (wiersz < 0 || wiersz >= static_cast<int>(dm_->Podmioty().size()))
        return;
    if (!AskYesNo("Czy usunąć podmiot finansowy ?"))
        return;
    // Refused at once while something hangs on it; deleted at "Zapisz zmiany".
    dm_->UsunPodmiot(Program(), static_cast<std::size_t>(wiersz));
    OdswiezPodmioty();
}

void TfrmZmienneSystemu::UstawEwus(int instalacja)
{
    std::string user = dm_->Zmienne().ReadAsString("Firma", KluczEwus(instalacja, "USR"));
    std::string password;
    if (!PobierzDaneUzytkownika(user, password, "Dane logowania do e-WUŚ, ..."))
        return;
    dm_->UstawEwus(instalacja, user, password);
    OdswiezTekst();
}

void TfrmZmienneSystemu::UsunEwus(int instalacja)
{
    if (!AskYesNo("Czy usunąć dane logowania do e-WUŚ, ... ?"))
        return;
    dm_->UsunEwus(instalacja);
    OdswiezTekst();
}

TdmZmienneSystemu TfrmZmienneSystemu::ZPol() const
{
    TdmZmienneSystemu kopia = *dm_;
    for (const auto& [z, widget] : pola_) {
        const bool formaty = ZmiennaWgNazwy(UkladFormatow(), z->nazwa) == z;
        std::string value;
        if (auto* firma = qobject_cast<TQelButtonedEdit*>(widget))
            value = firma->KeyValue().IsNull() || firma->KeyValue().AsInteger() <= 0
                        ? std::string()
                        : std::to_string(firma->KeyValue().AsInteger());
        else if (auto* box = qobject_cast<QCheckBox*>(widget))
            value = box->isChecked() ? "T" : "F";
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            value = combo->currentData().toString().toStdString();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
            value = memo->toPlainText().toStdString();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            value = edit->text().toStdString();
        if (formaty)
            ZapiszZmienna(kopia.Formaty(), *z, value);
        else
            kopia.Ustaw(*z, value);
    }
    if (!hasloP1_->text().isEmpty())
        kopia.UstawKolumne("P1_HASLO", hasloP1_->text().toStdString());
    const std::string zusPassword = zusHaslo_->text().toStdString();
    zus::ZapiszPoswiadczenieZUS(kopia.Zmienne(), zusUzytkownik_->text().toStdString(),
                           zusPassword.empty() ? std::nullopt : std::optional<std::string>(zusPassword),
                           LoadSecretKey(Program().IniFile()));
    return kopia;
}

bool TfrmZmienneSystemu::Zmieniono() const
{
    if (!dm_)
        return false;
    try {
        TdmZmienneSystemu kopia = ZPol();
        for (const KolumnaSystemu& k : KolumnySystemu())
            if (kopia.ZmienionaKolumna(k.nazwa))
                return true;
        if (kopia.PodmiotyZmienione())
            return true;
        return kopia.Zmienne().GetParamText() != zmienneNaPoczatku_ || kopia.Formaty().GetParamText() != formatyNaPoczatku_;
    } catch (const std::exception&) {
        return true;  // a value its field refuses was typed
    }
}

void TfrmZmienneSystemu::reject()
{
    if (!anulowanie_ && Zmieniono()) {
        ShowActionError(Error("Dane w trakcie edycji"));
        return;
    }
    TdlgDialogs::reject();
}

void TfrmZmienneSystemu::Zapisz()
{
    // Every field is checked before anything is stored: a refused save keeps
    // what was typed and the stored values.
    TdmZmienneSystemu kopia = ZPol();
    kopia.Zapisz(Program());
    *dm_ = std::move(kopia);
}

void PodBlokadaSystemu(TQelProgram& program, const char* odmowa, const std::function<void()>& praca)
{
    ResourceAssignOptions options;
    options.toWorkDesc = true;
    options.action = "Y";
    if (!ResourceAssign(program, {"SYSTEM=1"}, options))
        throw Error(odmowa);
    struct Zwolnienie {
        TQelProgram& program;
        ~Zwolnienie()
        {
            try {
                ResourceRelease(program, {"SYSTEM=1"}, true, "G");
            } catch (...) {
            }
        }
    } zwolnienie{program};
    praca();
}

void OtworzModalniePodBlokada(TQelProgram& program, const char* odmowa, const char* forma, const char* tytul,
                              Args args)
{
    PodBlokadaSystemu(program, odmowa, [&] {
        FormRef<TqelForm> okno;
        FormOptions o;
        o.modal = true;
        o.releaseAfterClose = true;
        o.args = std::move(args);
        ExecuteFormByName(forma, okno, o, tytul);
    });
}

void OtworzZmienneSystemu(TQelProgram& program)
{
    PodBlokadaSystemu(program, kDaneSystemoweNiedostepne, [] {
        DialogOptions o;
        o.release = true;
        ExecuteDialogByName("TfrmZmienneSystemu", o, "Zmienne systemowe");
    });
}

void ZarejestrujZmienneSystemu()
{
    if (!DialogFactoryRegistered("TfrmZmienneSystemu"))
        RegisterDialogFactory("TfrmZmienneSystemu", [] { return new TfrmZmienneSystemu(); });
    if (!FormFactoryRegistered("TskFirmy"))
        RegisterFormFactory("TskFirmy", [] { return new TskFirmy(); });
}

} // namespace qel
