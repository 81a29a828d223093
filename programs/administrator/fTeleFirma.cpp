#include "fTeleFirma.h"

#include "AdministratorForms.h"
#include "AkcjaOkna.h"
#include "QelErrors.h"
#include "QelProg.h"
#include "QelProgram.h"
#include "QelSessions.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "fZmienneSystemu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qel {

namespace {

std::string S(const QString& s) { return Trim(s.toStdString()); }

// The firm page's fields; the reminder's and the server's stand elsewhere.
bool NaStronieFirmy(const std::string& pole) { return pole.rfind("POW_WIZYT_", 0) != 0; }

const char* const kKolumnyTelefonow[] = {"Telefon", "Opis", "SMS", "Aktualny", "Dla pacjentów"};

// The window while it is open: made once, brought forward again.
QPointer<TqelForm>& Otwarte()
{
    static QPointer<TqelForm> okno;
    return okno;
}

} // namespace

TfrmTeleFirma::TfrmTeleFirma(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmTeleFirma");
    setWindowTitle(QStringLiteral("Firma w portalu Telemedycyny"));

    auto* gora = new QHBoxLayout;
    auto* lFilia = new QLabel(QStringLiteral("Filia"), Client());
    filie_ = new QComboBox(Client());
    filie_->setObjectName("cbFilia");
    filie_->setMinimumWidth(320);
    lFilia->setBuddy(filie_);
    polaczenie_ = new QLabel(Q(kTeleNieZalogowany), Client());
    polaczenie_->setObjectName("lbPolaczenie");
    gora->addWidget(lFilia);
    gora->addWidget(filie_);
    gora->addSpacing(24);
    gora->addWidget(polaczenie_);
    gora->addStretch(1);
    ClientLayout()->addLayout(gora);

    auto* przyciski = new QHBoxLayout;
    auto dodaj = [&](const char* nazwa, const char* tytul, const char* stany, std::function<void()> praca) {
        return PrzyciskAkcjiPortalu(*this, *przyciski, nazwa, tytul, stany, std::move(praca));
    };
    dodaj("actPolacz", "Połącz z portalem", "[FORM]\n!POLACZONO\n", [this] { Polacz(); });
    dodaj("actOdlacz", "Odłącz od portalu", "[FORM]\nPOLACZONO\n", [this] { Odlacz(true); });
    dodaj("actWyczyscLogin", "Wyczyść dane logowania", "[FORM]\n!POLACZONO\nJESTLOGIN\n", [this] {
        if (AskYesNo("Czy wyczyścić dane logowania ?"))
            dm_->WyczyscLogin();
    });
    dodaj("actZmianaHasla", "Zmiana hasła", "[FORM]\nPOLACZONO\n", [this] { ZmianaHasla(); });
    przyciski->addStretch(1);
    ClientLayout()->addLayout(przyciski);

    auto* przyciski2 = new QHBoxLayout;
    std::swap(przyciski, przyciski2);
    dodaj("actPobierzFirme", "Pobierz dane firmy z portalu", "[FORM]\nPOLACZONO\nFILIAAKTYWNA\n", [this] { Pobierz(); });
    dodaj("actPrzepiszFirme", "Przepisz dane firmy z systemu", "[FORM]\nPOLACZONO\nPOBRANOFIRME\n",
          [this] { Przepisz(); });
    dodaj("actPrzekazFirme", "Przekaż dane firmy do portalu",
          "[FORM]\nPOLACZONO\nPOBRANOFIRME\nZMIENIANOFIRME\nFILIAAKTYWNA\n", [this] { Przekaz(); });
    dodaj("actNowaFilia", "Nowa filia", "[FORM]\nPOLACZONO\n!EDIT\nPOBRANOFIRME\n", [this] { NowaFilia(); });
    dodaj("actUsunFilie", "Usuń filię", "[FORM]\nPOLACZONO\n!EDIT\nJESTFILIA\nFILIAAKTYWNA\n", [this] { UsunFilie(); });
    dodaj("actPrzywrocFilie", "Przywróć filię", "[FORM]\nPOLACZONO\n!EDIT\nJESTFILIA\n!FILIAAKTYWNA\n",
          [this] { PrzywrocFilie(); });
    przyciski->addStretch(1);
    ClientLayout()->addLayout(przyciski);

    tabs_ = new QTabWidget(Client());
    tabs_->setObjectName("pcStrony");
    ClientLayout()->addWidget(tabs_, 1);

    // "Dane firmy w portalu": the firm's fields and its application server.
    auto* przewijana = new QScrollArea(tabs_);
    przewijana->setWidgetResizable(true);
    stronaFirmy_ = new QWidget(przewijana);
    stronaFirmy_->setObjectName("tsFirma");
    auto* siatka = new QGridLayout(stronaFirmy_);
    int wiersz = 0, kolumna = 0;
    auto pole = [&](const PoleOpisuFirmy& p) {
        auto* e = new QLineEdit(stronaFirmy_);
        e->setObjectName(QString("ed") + p.nazwa);
        if (p.rozmiar > 0)
            e->setMaxLength(p.rozmiar);
        auto* l = new QLabel(QString::fromUtf8(EtykietaPolaFirmy(p.nazwa)), stronaFirmy_);
        l->setBuddy(e);
        siatka->addWidget(l, wiersz, kolumna * 2);
        siatka->addWidget(e, wiersz, kolumna * 2 + 1);
        if (++kolumna == 2) {
            kolumna = 0;
            ++wiersz;
        }
        pola_[p.nazwa] = e;
        connect(e, &QLineEdit::textEdited, this, [this] { UpdateFormState(); });
        return e;
    };
    for (const PoleOpisuFirmy& p : PolaFirmyPortalu())
        if (NaStronieFirmy(p.nazwa))
            pole(p);
    if (kolumna) {
        kolumna = 0;
        ++wiersz;
    }
    auto* uwaga = new QLabel(QStringLiteral("Adres serwera aplikacji firmy oraz jego użytkownik i hasło są przekazywane "
                                            "do portalu (wyłącznie połączeniem szyfrowanym ze sprawdzonym "
                                            "certyfikatem portalu)."),
                             stronaFirmy_);
    uwaga->setObjectName("lbUwagaSerwer");
    uwaga->setWordWrap(true);
    siatka->addWidget(uwaga, wiersz++, 0, 1, 4);
    for (const PoleOpisuFirmy& p : PolaSystemuPortalu()) {
        if (std::string(p.nazwa) == "PING")
            continue;
        QLineEdit* e = pole(p);
        if (std::string(p.nazwa) == "HASLO")
            e->setEchoMode(QLineEdit::Password);
        if (std::string(p.nazwa) == "PRODUCENT")
            e->setReadOnly(true);
    }
    ping_ = new QCheckBox(QStringLiteral("Dopuszczalny ping przy łączeniu"), stronaFirmy_);
    ping_->setObjectName("cbPing");
    connect(ping_, &QCheckBox::toggled, this, [this] { UpdateFormState(); });
    siatka->addWidget(ping_, wiersz + 1, 0, 1, 2);
    siatka->setRowStretch(wiersz + 2, 1);
    przewijana->setWidget(stronaFirmy_);
    tabs_->addTab(przewijana, QStringLiteral("Dane firmy w portalu"));

    // "Powiadomienia": the visit reminder and the eight settings.
    stronaPowiadomien_ = new QWidget(tabs_);
    stronaPowiadomien_->setObjectName("tsPowiadomienia");
    auto* sp = new QGridLayout(stronaPowiadomien_);
    auto* lStatus = new QLabel(QStringLiteral("Powiadomienia o wizytach"), stronaPowiadomien_);
    status_ = new QComboBox(stronaPowiadomien_);
    status_->setObjectName("cbPOW_WIZYT_STATUS");
    status_->addItem(QString(), QString());
    for (const auto& [kod, tekst] : StatusyPrzypomnien())
        status_->addItem(Q(kod + "=" + tekst), Q(kod));
    lStatus->setBuddy(status_);
    sp->addWidget(lStatus, 0, 0);
    sp->addWidget(status_, 0, 1, 1, 3);
    int w = 1;
    for (const auto& [nazwa, etykieta] : std::vector<std::pair<const char*, const char*>>{
             {"POW_WIZYT_TGODZ", "Godzina powiadomienia"},
             {"POW_WIZYT_PRZED", "Dni przed wizytą"},
             {"POW_WIZYT_REZ", "Dni po rezerwacji"}}) {
        auto* e = new QLineEdit(stronaPowiadomien_);
        e->setObjectName(QString("ed") + nazwa);
        auto* l = new QLabel(QString::fromUtf8(etykieta), stronaPowiadomien_);
        l->setBuddy(e);
        sp->addWidget(l, w, 0);
        sp->addWidget(e, w++, 1);
        pola_[nazwa] = e;
        connect(e, &QLineEdit::textEdited, this, [this] { UpdateFormState(); });
    }
    connect(status_, &QComboBox::activated, this, [this] {
        // The reminder's defaults follow the status chosen.
        OpisFirmyPortalu o = ZPol();
        UstawStatusPrzypomnien(o, S(status_->currentData().toString()));
        for (const char* n : {"POW_WIZYT_TGODZ", "POW_WIZYT_PRZED", "POW_WIZYT_REZ"})
            pola_[n]->setText(Q(o.Pole(n)));
        UpdateFormState();
    });
    for (const WskaznikPowiadomien& k : WskaznikiPowiadomien()) {
        auto* c = new QComboBox(stronaPowiadomien_);
        c->setObjectName(QString("cb") + k.klucz);
        for (const auto& [kod, tekst] : WartosciPowiadomien())
            c->addItem(Q(tekst), Q(kod));
        auto* l = new QLabel(QString::fromUtf8(k.etykieta), stronaPowiadomien_);
        l->setBuddy(c);
        sp->addWidget(l, w, 0);
        sp->addWidget(c, w, 1);
        sp->addWidget(new QLabel(QString::fromUtf8(k.kogo), stronaPowiadomien_), w++, 2);
        wskazniki_[k.klucz] = c;
        connect(c, &QComboBox::activated, this, [this] { UpdateFormState(); });
    }
    sp->setRowStretch(w, 1);
    sp->setColumnStretch(3, 1);
    tabs_->addTab(stronaPowiadomien_, QStringLiteral("Powiadomienia"));

    // "Telefony".
    stronaTelefonow_ = new QWidget(tabs_);
    stronaTelefonow_->setObjectName("tsTelefony");
    auto* st = new QVBoxLayout(stronaTelefonow_);
    auto* info = new QLabel(QStringLiteral("Telefony proszę wpisywać bez odstępów, same cyfry. Telefony stacjonarne "
                                           "proszę podawać z numerem kierunkowym krajowym. "),
                            stronaTelefonow_);
    info->setWordWrap(true);
    st->addWidget(info);
    telefony_ = new QTableWidget(0, 5, stronaTelefonow_);
    telefony_->setObjectName("grdTelefony");
    QStringList naglowki;
    for (const char* k : kKolumnyTelefonow)
        naglowki << QString::fromUtf8(k);
    telefony_->setHorizontalHeaderLabels(naglowki);
    telefony_->horizontalHeader()->setStretchLastSection(true);
    telefony_->setColumnWidth(1, 260);
    connect(telefony_, &QTableWidget::itemChanged, this, [this] {
        if (!odczyt_)
            UpdateFormState();
    });
    st->addWidget(telefony_, 1);
    auto* tp = new QHBoxLayout;
    auto* dodajT = new QPushButton(QStringLiteral("Dodaj telefon"), stronaTelefonow_);
    dodajT->setObjectName("btDodajTelefon");
    auto* usunT = new QPushButton(QStringLiteral("Usuń telefon"), stronaTelefonow_);
    usunT->setObjectName("btUsunTelefon");
    connect(dodajT, &QPushButton::clicked, this, [this] { DodajTelefon(); });
    connect(usunT, &QPushButton::clicked, this, [this] { UsunTelefon(); });
    tp->addWidget(dodajT);
    tp->addWidget(usunT);
    tp->addStretch(1);
    st->addLayout(tp);
    tabs_->addTab(stronaTelefonow_, QStringLiteral("Telefony"));

    // "Jednostki organizacyjne" and "Osoby".
    ZbudujStronyJednostek();

    // "Regulamin pacjenta": the patient terms of the branch.
    auto* stronaRegulaminu = new QWidget(tabs_);
    stronaRegulaminu->setObjectName("tsRegulamin");
    auto* sr = new QVBoxLayout(stronaRegulaminu);
    auto* rp = new QHBoxLayout;
    PrzyciskAkcjiPortalu(*this, *rp, "actPobierzRegulamin", "Pobierz regulamin pacjenta", "[FORM]\nPOLACZONO\nFILIAAKTYWNA\n",
                         [this] { PobierzRegulamin(false); });
    PrzyciskAkcjiPortalu(*this, *rp, "actPobierzRegDomyslny", "Pobierz domyślny regulamin pacjenta",
                         "[FORM]\nPOLACZONO\nFILIAAKTYWNA\n", [this] { PobierzRegulamin(true); });
    PrzyciskAkcjiPortalu(*this, *rp, "actPrzekazRegulamin", "Przekaż regulamin do portalu",
                         "[FORM]\nPOLACZONO\nPOBRANOREGULAMIN\nZMIENIANOREGULAMIN\nFILIAAKTYWNA\n",
                         [this] { PrzekazRegulamin(); });
    rp->addStretch(1);
    sr->addLayout(rp);
    auto* lRegulamin = new QLabel(QStringLiteral("Regulamin pacjenta"), stronaRegulaminu);
    regulamin_ = new QPlainTextEdit(stronaRegulaminu);
    regulamin_->setObjectName("mmRegulamin");
    lRegulamin->setBuddy(regulamin_);
    connect(regulamin_, &QPlainTextEdit::textChanged, this, [this] {
        if (!odczyt_) {
            zmienianoRegulamin_ = true;
            UpdateFormState();
        }
    });
    sr->addWidget(lRegulamin);
    sr->addWidget(regulamin_, 1);
    tabs_->addTab(stronaRegulaminu, QStringLiteral("Regulamin pacjenta"));

    connect(filie_, &QComboBox::activated, this, [this] {
        try {
            ZmianaFilii();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    // The count-down of the session shown while the window is open.
    auto* zegar = new QTimer(this);
    connect(zegar, &QTimer::timeout, this, [this] { UpdateFormState(); });
    zegar->start(1000);
    resize(1060, 660);
}

TfrmTeleFirma::~TfrmTeleFirma() { ZamknijPracePortalu(dm_); }

void TfrmTeleFirma::Install()
{
    if (!Installed()) {
        dm_ = std::make_unique<TdmTeleFirma>(ProgramAdministratora());
        dm_->Otworz();
        OdswiezFilie();
        Wyczysc();
        tabs_->setCurrentIndex(0);
    }
    TqelEditForm::Install();
}

void TfrmTeleFirma::CheckClose()
{
    if (dm_ && dm_->JestKlient())
        Odlacz(false);
    TqelEditForm::CheckClose();
}

void TfrmTeleFirma::OdswiezFilie()
{
    odczyt_ = true;
    filie_->clear();
    filie_->addItem(QStringLiteral("Instalacja główna"), 0);
    for (const FiliaPortalu& f : dm_->Filie())
        filie_->addItem(Q(f.NazwaPelna()), f.Klucz);
    filie_->setCurrentIndex(std::max(0, filie_->findData(dm_->Filia())));
    odczyt_ = false;
}

void TfrmTeleFirma::ZmianaFilii()
{
    if (odczyt_)
        return;
    // Every change not sent is dropped without a question.
    dm_->UstawFilie(filie_->currentData().toInt());
    Wyczysc();
    UpdateFormState();
}

void TfrmTeleFirma::Wyczysc()
{
    pobrano_ = false;
    pobranoRegulamin_ = zmienianoRegulamin_ = false;
    WyczyscJednostki();
    odczyt_ = true;
    regulamin_->clear();
    odczyt_ = false;
    pobrany_ = OpisFirmyPortalu::Pusty(dm_ ? dm_->Producent() : std::string("TARVEL"));
    Pokaz(pobrany_);
}

void TfrmTeleFirma::Pokaz(const OpisFirmyPortalu& opis)
{
    odczyt_ = true;
    for (auto& [nazwa, e] : pola_)
        e->setText(Q(opis.Pole(nazwa)));
    ping_->setChecked(opis.Pole("PING") == "T");
    status_->setCurrentIndex(std::max(0, status_->findData(Q(opis.Pole("POW_WIZYT_STATUS")))));
    for (auto& [klucz, c] : wskazniki_) {
        const auto it = opis.Wskazniki.find(klucz);
        c->setCurrentIndex(std::max(0, c->findData(Q(it == opis.Wskazniki.end() ? "BRAK" : it->second))));
    }
    telefony_->setRowCount(0);
    for (const TelefonFirmy& t : opis.Telefony)
        WierszTelefonu(t);
    odczyt_ = false;
}

OpisFirmyPortalu TfrmTeleFirma::ZPol() const
{
    OpisFirmyPortalu o = pobrany_;
    for (const auto& [nazwa, e] : pola_)
        o.Firma[nazwa] = S(e->text());
    o.Firma["PING"] = ping_->isChecked() ? "T" : "N";
    if (pobrany_.Pole("PING").empty() && !ping_->isChecked())
        o.Firma["PING"] = "";
    o.Firma["POW_WIZYT_STATUS"] = S(status_->currentData().toString());
    // The minutes follow the time typed; a time that is none stays as typed
    // and the send's check refuses it.
    try {
        UstawGodzinePrzypomnienia(o, o.Pole("POW_WIZYT_TGODZ"));
    } catch (const Error&) {
    }
    for (const auto& [klucz, c] : wskazniki_)
        o.Wskazniki[klucz] = S(c->currentData().toString());
    o.Telefony.clear();
    for (int r = 0; r < telefony_->rowCount(); ++r) {
        auto tekst = [&](int c) { return telefony_->item(r, c) ? S(telefony_->item(r, c)->text()) : std::string(); };
        auto znak = [&](int c) {
            return telefony_->item(r, c) && telefony_->item(r, c)->checkState() == Qt::Checked ? "T" : "N";
        };
        TelefonFirmy t;
        t.Telefon = tekst(0);
        t.Opis = tekst(1);
        t.Smsy = znak(2);
        t.Aktualny = znak(3);
        t.DlaPacjentow = znak(4);
        o.Telefony.push_back(std::move(t));
    }
    return o;
}

bool TfrmTeleFirma::ZmienionoFirme() const { return pobrano_ && !(ZPol() == pobrany_); }

bool TfrmTeleFirma::Zmieniono() const { return ZmienionoFirme() || zmienianoRegulamin_ || ZmienianoJednostki(); }

void TfrmTeleFirma::WierszTelefonu(const TelefonFirmy& t)
{
    const int r = telefony_->rowCount();
    telefony_->insertRow(r);
    telefony_->setItem(r, 0, new QTableWidgetItem(Q(t.Telefon)));
    telefony_->setItem(r, 1, new QTableWidgetItem(Q(t.Opis)));
    // The three marks as check boxes.
    const std::string znaczniki[] = {t.Smsy, t.Aktualny, t.DlaPacjentow};
    for (int c = 2; c < 5; ++c) {
        auto* item = new QTableWidgetItem();
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        item->setCheckState(znaczniki[c - 2] == "T" ? Qt::Checked : Qt::Unchecked);
        telefony_->setItem(r, c, item);
    }
}

void TfrmTeleFirma::DodajTelefon()
{
    WierszTelefonu(TelefonFirmy{});
    telefony_->setCurrentCell(telefony_->rowCount() - 1, 0);
    UpdateFormState();
}

void TfrmTeleFirma::UsunTelefon()
{
    if (telefony_->currentRow() >= 0)
        telefony_->removeRow(telefony_->currentRow());
    UpdateFormState();
}

void TfrmTeleFirma::Polacz()
{
    std::string login, haslo, profil;
    if (!dm_->JestLogin() && !dm_->JestKlient()) {
        if (!RunLoginDialog({}, login, haslo, profil))
            return;
    }
    const std::string wynik = dm_->Polacz(login, haslo);
    std::fill(haslo.begin(), haslo.end(), '\0');
    InfoMessage(wynik);
}

void TfrmTeleFirma::Odlacz(bool komunikat)
{
    if ((Zmieniono()) && !AskYesNoLines({"Wprowadzono zmiany i nie przekazano ich do portalu",
                                         "Czy na pewno zakończyć pracę ?"}))
        throw SilentAbort();
    std::string wynik;
    try {
        wynik = dm_->Odlacz();
    } catch (...) {
        Wyczysc();
        OdswiezFilie();
        throw;
    }
    Wyczysc();
    OdswiezFilie();
    if (komunikat)
        InfoMessage(wynik);
}

void TfrmTeleFirma::ZmianaHasla()
{
    std::string nowe;
    if (!RunChangePasswordDialog("Zmiana hasła", nowe))
        return;
    const std::string wynik = dm_->ZmianaHasla(nowe);
    std::fill(nowe.begin(), nowe.end(), '\0');
    InfoMessage(wynik);
}

void TfrmTeleFirma::Pobierz()
{
    tabs_->setCurrentIndex(0);
    if (ZmienionoFirme() && !AskYesNoLines({"Zmieniano opis firmy", "pobranie z portalu nadpisze to",
                                       "Czy pobrać ponownie dane firmy z portalu ?"}))
        return;
    std::string wynik;
    OpisFirmyPortalu o = dm_->Pobierz(&wynik);
    pobrany_ = o;
    pobrano_ = true;
    Pokaz(o);
    InfoMessage(wynik);
}

void TfrmTeleFirma::Przekaz()
{
    const OpisFirmyPortalu o = ZPol();
    for (const TelefonFirmy& t : o.Telefony)
        if (const std::string b = SprawdzTelefonFirmy(t); !b.empty())
            throw Error(b);
    if (const std::string odmowa = SprawdzOpisFirmy(o, dm_->Filia() != 0); !odmowa.empty())
        throw Error(odmowa);
    if (!AskYesNo("Czy przekazać bieżacy opis firmy do portalu ?"))
        return;
    const std::string wynik = dm_->Przekaz(o);
    pobrany_ = o;
    OdswiezFilie();
    InfoMessage(wynik);
}

void TfrmTeleFirma::Przepisz()
{
    if (!AskYesNo("Czy przepisać opis firmy z systemu na miejsce biezacego ?"))
        return;
    std::vector<PoleOpisuFirmy> pola = PolaFirmyPortalu();
    for (const auto& [nazwa, wartosc] : FirmaZSystemu(ProgramAdministratora(), pola))
        if (auto it = pola_.find(nazwa); it != pola_.end() && NaStronieFirmy(nazwa))
            it->second->setText(Q(wartosc));
    InfoMessage("Przepisano");
}

void TfrmTeleFirma::NowaFilia()
{
    if (!AskYesNo("Czy utworzyć nową filię ?"))
        return;
    OpisFirmyPortalu o = ZPol();
    try {
        dm_->NowaFilia(o);
    } catch (...) {
        Wyczysc();
        throw;
    }
    OdswiezFilie();
    WyczyscJednostki();
    // Shown, but counted as not downloaded: editing it needs "Pobierz".
    Pokaz(o);
    pobrano_ = false;
    pobrany_ = o;
    InfoMessage("Filię utworzono");
}

void TfrmTeleFirma::UsunFilie()
{
    if (!AskYesNo("Czy usunąć (deaktywować) filię ?"))
        return;
    const std::string wynik = dm_->UsunFilie();
    OdswiezFilie();
    Wyczysc();
    InfoMessage(wynik);
}

void TfrmTeleFirma::PrzywrocFilie()
{
    if (!AskYesNo("Czy przywrócić (aktywować) filię ?"))
        return;
    const std::string wynik = dm_->PrzywrocFilie();
    OdswiezFilie();
    Wyczysc();
    InfoMessage(wynik);
}

void TfrmTeleFirma::PobierzRegulamin(bool domyslny)
{
    tabs_->setCurrentIndex(tabs_->count() - 1);
    if (zmienianoRegulamin_ && !AskYesNoLines({"Zmieniano regulamin", "pobranie z portalu nadpisze to",
                                               "Czy pobrać ponownie regulamin z portalu ?"}))
        return;
    std::string komunikat;
    const std::string tekst = dm_->PobierzRegulamin(domyslny, komunikat);
    odczyt_ = true;
    regulamin_->setPlainText(Q(tekst));
    odczyt_ = false;
    pobranoRegulamin_ = true;
    // The default text counts as changed, so that it can be sent.
    zmienianoRegulamin_ = domyslny;
    UpdateFormState();
    InfoMessage(komunikat);
}

void TfrmTeleFirma::PrzekazRegulamin()
{
    if (!AskYesNo("Czy przekazać regulamin dla pacjenta do portalu ?"))
        return;
    const std::string wynik = dm_->PrzekazRegulamin(regulamin_->toPlainText().toStdString());
    pobranoRegulamin_ = true;
    zmienianoRegulamin_ = false;
    UpdateFormState();
    InfoMessage(wynik);
}

void TfrmTeleFirma::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!dm_)
        return;
    const bool polaczono = dm_->Polaczono();
    const bool zmieniono = Zmieniono();
    SetFormState("POLACZONO", polaczono);
    SetFormState("JESTLOGIN", dm_->JestLogin());
    SetFormState("POBRANOFIRME", pobrano_);
    SetFormState("POBRANOREGULAMIN", pobranoRegulamin_);
    SetFormState("ZMIENIANOREGULAMIN", zmienianoRegulamin_);
    SetFormState("ZMIENIANOFIRME", ZmienionoFirme());
    SetFormState("EDIT", zmieniono);
    SetFormState("JESTFILIA", dm_->Filia() != 0);
    SetFormState("FILIAAKTYWNA", dm_->FiliaAktywna());
    polaczenie_->setText(Q(dm_->OpisPolaczenia()));
    const bool edycja = polaczono && pobrano_;
    for (auto& [nazwa, e] : pola_) {
        bool mozna = edycja;
        if (nazwa == "NIP" || nazwa == "REGON" || nazwa == "HOST" || nazwa == "PORT" || nazwa == "UZYTKOWNIK" ||
            nazwa == "HASLO")
            mozna = mozna && dm_->Filia() == 0;
        if (nazwa == "POW_WIZYT_TGODZ" || nazwa == "POW_WIZYT_PRZED" || nazwa == "POW_WIZYT_REZ")
            mozna = mozna && status_->currentData().toString() == "T";
        e->setEnabled(mozna);
    }
    ping_->setEnabled(edycja && dm_->Filia() == 0);
    status_->setEnabled(edycja);
    for (auto& [klucz, c] : wskazniki_)
        c->setEnabled(edycja);
    stronaTelefonow_->setEnabled(edycja);
    regulamin_->setReadOnly(!(polaczono && pobranoRegulamin_));
    StanyJednostek(polaczono);
    filie_->setEnabled(polaczono && !zmieniono);
}

TQelAction* PrzyciskAkcjiPortalu(TqelEditForm& okno, QBoxLayout& uklad, const char* nazwa, const char* tytul,
                                 const char* stany, std::function<void()> praca)
{
    TQelAction* a = AkcjaOkna(okno, nazwa, QString::fromUtf8(tytul), stany, std::move(praca));
    auto* b = new QPushButton(QString::fromUtf8(tytul), okno.Client());
    b->setObjectName(QString("bt") + (nazwa + 3));
    a->LinkControl(b);
    QObject::connect(b, &QPushButton::clicked, a, [a] {
        try {
            a->Execute();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    uklad.addWidget(b);
    return a;
}

void ZamknijPracePortalu(std::unique_ptr<TdmTeleFirma>& dm) noexcept
{
    try {
        // The client logs out as it goes, without messages.
        dm.reset();
        ResourceRelease(ProgramAdministratora(), {"SYSTEM=1"}, true, "G");
    } catch (...) {
    }
}

void OtworzOknoPortalu(TQelProgram& program, const char* okno, const char* tytul, QPointer<TqelForm>& otwarte)
{
    if (otwarte && otwarte->isVisible()) {
        otwarte->raise();
        otwarte->activateWindow();
        return;
    }
    ResourceAssignOptions options;
    options.toWorkDesc = true;
    options.action = "Y";
    if (!ResourceAssign(program, {"SYSTEM=1"}, options))
        throw Error(kDaneSystemoweNiedostepne);
    // The window releases the lock when it goes; a window that failed to
    // open releases it here.
    try {
        FormRef<TqelForm> ref;
        FormOptions o;
        o.floating = true;
        o.releaseAfterClose = true;
        ExecuteFormByName(okno, ref, o, tytul);
        otwarte = ref.data();
    } catch (...) {
        ResourceRelease(program, {"SYSTEM=1"}, true, "G");
        throw;
    }
}

void OtworzTeleFirma(TQelProgram& program)
{
    OtworzOknoPortalu(program, "TfrmTeleFirma", "Firma w portalu Telemedycyny", Otwarte());
}

void ZarejestrujTeleFirme()
{
    if (!FormFactoryRegistered("TfrmTeleFirma"))
        RegisterFormFactory("TfrmTeleFirma", [] { return new TfrmTeleFirma(); });
}

} // namespace qel
