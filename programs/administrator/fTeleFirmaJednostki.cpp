// The pages "Jednostki organizacyjne" and "Osoby" of "Firma w portalu
// Telemedycyny": the branch's units with their staff and its staff members,
// downloaded, joined from the local registers, edited and sent back. The
// local marks (WPortalu, the waiting-room link) are the data module's.
#include "fTeleFirma.h"

#include "AdministratorForms.h"
#include "QelContact.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

namespace {

// One edit field of a page: nazwa is the key under which the value is kept in Pola and, after
// "ed", the object name of the field; etykieta is the UTF-8 label; rozmiar goes to setMaxLength,
// which counts characters and not UTF-8 bytes.
struct PoleStrony {
    const char* nazwa;
    const char* etykieta;
    int rozmiar;
};

// The unit's text fields in the order they are laid out. GRUPA is left out because it is chosen in
// a combo, which ZbudujStronyJednostek places under these fields.
const std::vector<PoleStrony>& PolaZakladuNaStronie()
{
    static const std::vector<PoleStrony> p{
        {"NAZWA", "Nazwa w portalu", 100}, {"ADRMIEJSCOWOSC", "Miejscowość", 40}, {"ADRULICA", "Ulica", 25},
        {"ADRDOM", "Nr domu", 10},         {"ADRLOKAL", "Nr lokalu", 5},          {"ADRTELEFON", "Telefon", 15},
    };
    return p;
}

// The person's text fields, laid out two to a row, so their order here decides which ones stand
// side by side: NAZWISKO with IMIE, DRUGIEIMIE with PLEC. GRUPA and LINK_LIVI are missing because
// they get widgets of their own below the rest.
const std::vector<PoleStrony>& PolaOsobyNaStronie()
{
    static const std::vector<PoleStrony> p{
        {"NAZWISKO", "Nazwisko", 50},
        {"IMIE", "Imię", 20},
        {"DRUGIEIMIE", "Drugie imię", 20},
        {"PLEC", "Płeć", 1},
        {"PESEL", "PESEL", 11},
        {"TYPDOWODU", "Typ dowodu", 1},
        {"DOWOD", "Dowód", 15},
        {"SYMBOL", "Nr prawa wyk. zawodu", 15},
        {"SPECJALNOSC", "Specjalność", 40},
        {"ADRKRAJ", "Kraj", 15},
        {"ADRWOJEWODZTWO", "Województwo", 40},
        {"ADRPOWIAT", "Powiat", 40},
        {"ADRMIEJSCOWOSC", "Miejscowość", 40},
        {"ADRKODPOCZTOWY", "Kod pocztowy", 6},
        {"ADRPOCZTA", "Poczta", 40},
        {"ADRULICA", "Ulica", 25},
        {"ADRDOM", "Nr domu", 10},
        {"ADRLOKAL", "Nr lokalu", 5},
        {"ADRMAIL", "E-mail", 100},
        {"ADRTELEFON", "Telefon z SMS", 15},
    };
    return p;
}

// The group codes kept in a person's GRUPA, with their texts. The combo is filled from this list
// once, when the page is built, so a code from outside it is never added there, unlike the kinds
// of units, which PokazZaklady completes from the data.
const std::vector<std::pair<std::string, std::string>>& GrupyOsobPortalu()
{
    static const std::vector<std::pair<std::string, std::string>> g{{"L", "Lekarze"},
                                                                      {"P", "Pielęgniarki"},
                                                                      {"O", "Położne"},
                                                                      {"F", "Fizjoterapeuci"},
                                                                      {"T", "Technicy medyczni"}};
    return g;
}

// Text from a widget as trimmed UTF-8. Edits pass through it, so spaces typed at either end do not
// reach Pola, although the field itself still shows them.
std::string S(const QString& s) { return Trim(s.toStdString()); }

void Komorka(QTableWidget* g, int r, int c, const std::string& t) { KomorkaPortalu(g, r, c, Q(t)); }

// The outer Trim removes the joining space when one part is empty, so a missing imie gives just
// the nazwisko and two empty parts give an empty text.
std::string NazwiskoImie(const std::string& nazwisko, const std::string& imie)
{
    return Trim(Trim(nazwisko) + " " + Trim(imie));
}

// The text of a key of a combo's "key=text" entries (the key when none).
std::string TekstKlucza(const QComboBox* box, const std::string& klucz)
{
    // The text returned is the whole entry, so code "L" in the persons' combo gives "L=Lekarze". A
    // code the combo lacks comes back as it is, so the list still shows what the data holds.
    const int i = box->findData(Q(klucz));
    return i >= 0 ? S(box->itemText(i)) : klucz;
}

} // namespace

// The grid starts with no rows and belongs to rodzic. Sorting is not switched on, and it must stay
// so for the lists of units and persons: Zaklad() and Osoba() take the row number as the index in
// the vector.
QTableWidget* SiatkaPortalu(QWidget* rodzic, const char* nazwa, const QStringList& tytuly)
{
    auto* g = new QTableWidget(0, static_cast<int>(tytuly.size()), rodzic);
    g->setObjectName(nazwa);
    g->setHorizontalHeaderLabels(tytuly);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// A new item is put in place each time. setItem gives it to the table and deletes the previous
// one, together with any data stored under its roles, so such data has to be set after this call.
void KomorkaPortalu(QTableWidget* siatka, int wiersz, int kolumna, const QString& tekst, bool liczba)
{
    auto* item = new QTableWidgetItem(tekst);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (liczba)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    siatka->setItem(wiersz, kolumna, item);
}

// Builds both pages and connects their widgets; it has to run before the methods that read the
// grids, such as Zaklad() or StanyJednostek. The buttons list the states they need, and a state
// after "!" must be off: a unit can be joined only when no edits are waiting to be sent.
void TfrmTeleFirma::ZbudujStronyJednostek()
{
    auto przycisk = [this](QBoxLayout& uklad, const char* nazwa, const char* tytul, const char* stany,
                           std::function<void()> praca) {
        PrzyciskAkcjiPortalu(*this, uklad, nazwa, tytul, stany, std::move(praca));
    };
    // Lays out a list of fields as label and edit pairs, kolumny pairs to a row, and records each
    // edit in mapa. wiersz is moved to the first free row, where the caller goes on: 6 unit fields
    // in one column end at row 6, 20 person fields in two columns at row 10.
    auto pola = [this](QWidget* strona, QGridLayout* siatka, int& wiersz, int kolumny,
                       const std::vector<PoleStrony>& lista, std::map<std::string, QLineEdit*>& mapa,
                       std::function<void(const std::string&, const std::string&)> zmiana) {
        int k = 0;
        for (const PoleStrony& p : lista) {
            auto* e = new QLineEdit(strona);
            // Fields such as edADRULICA exist on both pages under the same object name, so a
            // search by name has to start from pnlZaklad or pnlOsoba to find the intended one.
            e->setObjectName(QString("ed") + p.nazwa);
            e->setMaxLength(p.rozmiar);
            auto* l = new QLabel(QString::fromUtf8(p.etykieta), strona);
            l->setBuddy(e);
            siatka->addWidget(l, wiersz, k * 2);
            siatka->addWidget(e, wiersz, k * 2 + 1);
            if (++k == kolumny) {
                k = 0;
                ++wiersz;
            }
            mapa[p.nazwa] = e;
            // The name and the callback are captured by value, because the connection outlives
            // this lambda's parameters and loop variables.
            const std::string nazwa = p.nazwa;
            // textEdited comes only from the user's typing, not from setText, so filling the
            // fields does not count as a change. The odczyt_ test is a second guard for the same
            // rule.
            connect(e, &QLineEdit::textEdited, this, [this, nazwa, zmiana](const QString& t) {
                if (!odczyt_)
                    zmiana(nazwa, S(t));
            });
        }
        // A last row only partly filled still takes a whole row. With two columns and 5 fields,
        // the fifth leaves k at 1 and wiersz is moved once more; with an even number the loop has
        // already moved it.
        if (k)
            ++wiersz;
    };

    // "Jednostki organizacyjne".
    stronaZakladow_ = new QWidget(tabs_);
    stronaZakladow_->setObjectName("tsJednostki");
    auto* sz = new QVBoxLayout(stronaZakladow_);
    auto* pz = new QHBoxLayout;
    przycisk(*pz, "actPobierzZaklady", "Pobierz jednostki organizacyjne z portalu", "[FORM]\nPOLACZONO\nFILIAAKTYWNA\n",
             [this] { PobierzZaklady(); });
    przycisk(*pz, "actDolaczZaklad", "Dołącz jednostkę organizacyjną do wykazu",
             "[FORM]\nPOLACZONO\nPOBRANOZAKLADY\n!ZMIENIANOZAKLADY\nFILIAAKTYWNA\n", [this] { DolaczZaklad(); });
    przycisk(*pz, "actPrzekazZaklady", "Przekaż dane jednostek do portalu",
             "[FORM]\nPOLACZONO\nPOBRANOZAKLADY\nJESTZAKLAD\nZMIENIANOZAKLADY\nFILIAAKTYWNA\n",
             [this] { PrzekazZaklady(); });
    przycisk(*pz, "actUsunZaklad", "Usuń jednostkę z portalu",
             "[FORM]\nPOLACZONO\nPOBRANOZAKLADY\nJESTZAKLAD\nFILIAAKTYWNA\n", [this] { UsunZaklad(); });
    pz->addStretch(1);
    sz->addLayout(pz);
    auto* uwaga = new QLabel(
        QStringLiteral("UWAGA: Nazwy w portalu powinny być krótkie ze względu na niewielki rozmiar ekranów smartfonów"),
        stronaZakladow_);
    uwaga->setWordWrap(true);
    sz->addWidget(uwaga);
    auto* dz = new QHBoxLayout;
    zakladyGrid_ = SiatkaPortalu(stronaZakladow_, "grdZaklady",
                          {QStringLiteral("Nazwa"), QStringLiteral("Jednostka w systemie"), QStringLiteral("Rodzaj")});
    zakladyGrid_->setColumnWidth(0, 200);
    zakladyGrid_->setColumnWidth(1, 200);
    // This signal also comes when the program itself moves the selection, so odczyt_ has to
    // silence it while a list is rebuilt. A move between columns of one row (r == pr) leaves the
    // same unit chosen and needs no reloading of the panel.
    connect(zakladyGrid_, &QTableWidget::currentCellChanged, this, [this](int r, int, int pr, int) {
        if (odczyt_ || r == pr)
            return;
        PokazZaklad();
        UpdateFormState();
    });
    dz->addWidget(zakladyGrid_, 3);
    panelZakladu_ = new QWidget(stronaZakladow_);
    panelZakladu_->setObjectName("pnlZaklad");
    auto* gz = new QGridLayout(panelZakladu_);
    gz->setContentsMargins(0, 0, 0, 0);
    int wz = 0;
    pola(panelZakladu_, gz, wz, 1, PolaZakladuNaStronie(), polaZakladu_,
         [this](const std::string& p, const std::string& w) { ZmianaZakladu(p, w); });
    grupaZakladu_ = new QComboBox(panelZakladu_);
    grupaZakladu_->setObjectName("cbGRUPA");
    auto* lGrupa = new QLabel(QStringLiteral("Rodzaj poradni"), panelZakladu_);
    lGrupa->setBuddy(grupaZakladu_);
    gz->addWidget(lGrupa, wz, 0);
    gz->addWidget(grupaZakladu_, wz++, 1);
    // activated is emitted only for a choice made by the user, so setCurrentIndex in PokazZaklad
    // does not mark the unit as changed.
    connect(grupaZakladu_, &QComboBox::activated, this, [this] {
        if (!odczyt_)
            ZmianaZakladu("GRUPA", S(grupaZakladu_->currentData().toString()));
    });
    // The unit's staff, and a downloaded person to add to it.
    personelGrid_ = SiatkaPortalu(panelZakladu_, "grdPersonel", {QStringLiteral("Personel jednostki"), QStringLiteral("Nr prawa")});
    personelGrid_->setColumnWidth(0, 220);
    personelGrid_->setMinimumHeight(120);
    // The selected staff row decides only which buttons are enabled, so there is no panel to
    // reload and odczyt_ is not consulted; the states are refreshed during a rebuild too.
    connect(personelGrid_, &QTableWidget::currentCellChanged, this, [this] { UpdateFormState(); });
    gz->addWidget(personelGrid_, wz++, 0, 1, 2);
    listaOsob_ = new QComboBox(panelZakladu_);
    listaOsob_->setObjectName("cbOsobaDoDopisania");
    auto* lOsoba = new QLabel(QStringLiteral("Osoba do dopisania"), panelZakladu_);
    lOsoba->setBuddy(listaOsob_);
    gz->addWidget(lOsoba, wz, 0);
    gz->addWidget(listaOsob_, wz++, 1);
    connect(listaOsob_, &QComboBox::activated, this, [this] { UpdateFormState(); });
    auto* pp = new QHBoxLayout;
    przycisk(*pp, "actPersonelDopisz", "Dopisz",
             "[FORM]\nPOLACZONO\nPOBRANOZAKLADY\nPOBRANOOSOBY\nJESTZAKLAD\nOSOBADODOPISANIA\n",
             [this] { PersonelDopisz(); });
    przycisk(*pp, "actPersonelUsun", "Usuń", "[FORM]\nPOLACZONO\nPOBRANOZAKLADY\nPOBRANOOSOBY\nJESTZAKLAD\nJESTPERSONEL\n",
             [this] { PersonelUsun(); });
    pp->addStretch(1);
    gz->addLayout(pp, wz++, 0, 1, 2);
    gz->setRowStretch(wz, 1);
    gz->setColumnStretch(1, 1);
    dz->addWidget(panelZakladu_, 2);
    sz->addLayout(dz, 1);
    tabs_->addTab(stronaZakladow_, QStringLiteral("Jednostki organizacyjne"));

    // "Osoby".
    stronaOsob_ = new QWidget(tabs_);
    stronaOsob_->setObjectName("tsOsoby");
    auto* so = new QVBoxLayout(stronaOsob_);
    auto* po = new QHBoxLayout;
    przycisk(*po, "actPobierzOsoby", "Pobierz osoby z portalu", "[FORM]\nPOLACZONO\nFILIAAKTYWNA\n",
             [this] { PobierzOsoby(); });
    przycisk(*po, "actDolaczOsobe", "Dołącz osobę do portalu",
             "[FORM]\nPOLACZONO\nPOBRANOOSOBY\n!ZMIENIANOOSOBY\nFILIAAKTYWNA\n", [this] { DolaczOsobe(); });
    przycisk(*po, "actPrzekazOsoby", "Przekaż dane osób do portalu",
             "[FORM]\nPOLACZONO\nPOBRANOOSOBY\nJESTOSOBA\nZMIENIANOOSOBY\nFILIAAKTYWNA\n", [this] { PrzekazOsoby(); });
    przycisk(*po, "actOsobeUsun", "Usuń / odlącz osobę w portalu",
             "[FORM]\nPOLACZONO\nPOBRANOOSOBY\nJESTOSOBA\nFILIAAKTYWNA\n", [this] { UsunOsobe(); });
    po->addStretch(1);
    so->addLayout(po);
    auto* dol = new QHBoxLayout;
    osobyGrid_ = SiatkaPortalu(stronaOsob_, "grdOsoby",
                        {QStringLiteral("Nazwisko i imię"), QStringLiteral("Grupa"), QStringLiteral("Pr.w.zawodu"),
                         QStringLiteral("Zm.")});
    osobyGrid_->setColumnWidth(0, 180);
    osobyGrid_->setColumnWidth(1, 110);
    osobyGrid_->setColumnWidth(2, 90);
    connect(osobyGrid_, &QTableWidget::currentCellChanged, this, [this](int r, int, int pr, int) {
        if (odczyt_ || r == pr)
            return;
        PokazOsobe();
        UpdateFormState();
    });
    dol->addWidget(osobyGrid_, 2);
    panelOsoby_ = new QWidget(stronaOsob_);
    panelOsoby_->setObjectName("pnlOsoba");
    auto* go = new QGridLayout(panelOsoby_);
    go->setContentsMargins(0, 0, 0, 0);
    int wo = 0;
    pola(panelOsoby_, go, wo, 2, PolaOsobyNaStronie(), polaOsoby_,
         [this](const std::string& p, const std::string& w) { ZmianaOsoby(p, w); });
    grupaOsoby_ = new QComboBox(panelOsoby_);
    grupaOsoby_->setObjectName("cbGrupaOsoby");
    // The entry shows "L=Lekarze" while its data is the bare "L"; the data is what goes to GRUPA
    // and what findData looks for.
    for (const auto& [kod, tekst] : GrupyOsobPortalu())
        grupaOsoby_->addItem(Q(kod + "=" + tekst), Q(kod));
    auto* lGrupaOsoby = new QLabel(QStringLiteral("Grupa"), panelOsoby_);
    lGrupaOsoby->setBuddy(grupaOsoby_);
    go->addWidget(lGrupaOsoby, wo, 0);
    go->addWidget(grupaOsoby_, wo++, 1);
    connect(grupaOsoby_, &QComboBox::activated, this, [this] {
        if (!odczyt_)
            ZmianaOsoby("GRUPA", S(grupaOsoby_->currentData().toString()));
    });
    // The long link takes the whole row.
    auto* link = new QLineEdit(panelOsoby_);
    link->setObjectName("edLINK_LIVI");
    link->setMaxLength(250);
    auto* lLink = new QLabel(QStringLiteral("Link poczekalni Livi"), panelOsoby_);
    lLink->setBuddy(link);
    go->addWidget(lLink, wo, 0);
    go->addWidget(link, wo++, 1, 1, 3);
    // Added to the same map as the other fields, so PokazOsobe fills and clears the link with
    // them. Its edits are connected separately, since it is not in PolaOsobyNaStronie.
    polaOsoby_["LINK_LIVI"] = link;
    connect(link, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!odczyt_)
            ZmianaOsoby("LINK_LIVI", S(t));
    });
    go->setRowStretch(wo, 1);
    go->setColumnStretch(1, 1);
    go->setColumnStretch(3, 1);
    dol->addWidget(panelOsoby_, 3);
    so->addLayout(dol, 1);
    tabs_->addTab(stronaOsob_, QStringLiteral("Osoby"));
}

// Drops both lists, the staff and all the flags, without asking about unsent changes, so a caller
// that cares has to ask first. The vectors are emptied before the grids are redrawn, because the
// drawing methods read them.
void TfrmTeleFirma::WyczyscJednostki()
{
    zaklady_.clear();
    personel_.clear();
    osoby_.clear();
    pobranoZaklady_ = zmienianoZaklady_ = pobranoOsoby_ = zmienianoOsoby_ = false;
    // Before the pages are built there is nothing to redraw. One grid stands for all the widgets
    // here, as ZbudujStronyJednostek makes them together.
    if (!zakladyGrid_)
        return;
    PokazZaklady(-1);
    PokazOsoby(-1);
}

// The unit of the current row, or null when none is chosen. It points into zaklady_, so it must
// not be used after an element is added or erased, and the grid and the vector must keep the same
// order and length.
ZakladPortalu* TfrmTeleFirma::Zaklad()
{
    const int r = zakladyGrid_->currentRow();
    return r >= 0 && r < static_cast<int>(zaklady_.size()) ? &zaklady_[static_cast<std::size_t>(r)] : nullptr;
}

// The person of the current row under the same rules as Zaklad(): null without a selection, and
// valid only until osoby_ changes its size or is filled anew.
OsobaPortalu* TfrmTeleFirma::Osoba()
{
    const int r = osobyGrid_->currentRow();
    return r >= 0 && r < static_cast<int>(osoby_.size()) ? &osoby_[static_cast<std::size_t>(r)] : nullptr;
}

// Redraws the whole list from zaklady_, selects the row wybrany and then loads the panel. An index
// out of range, such as -1 for an empty list, leaves no selection, and PokazZaklad then clears the
// fields.
void TfrmTeleFirma::PokazZaklady(int wybrany)
{
    odczyt_ = true;
    // The kinds of practice offered, and any the portal gave besides.
    grupaZakladu_->clear();
    FillDictionary(grupaZakladu_, "RodzajeDozodorow");
    // The combo has to be complete before the rows are drawn, since TekstKlucza takes the third
    // column from it and PokazZaklad looks the unit's GRUPA up in it. A kind repeated by several
    // units is added once, because findData finds it the second time.
    for (const ZakladPortalu& z : zaklady_)
        if (grupaZakladu_->findData(Q(z.Pole("GRUPA"))) < 0)
            grupaZakladu_->addItem(Q(z.Pole("GRUPA")), Q(z.Pole("GRUPA")));
    zakladyGrid_->setRowCount(0);
    for (const ZakladPortalu& z : zaklady_) {
        const int r = zakladyGrid_->rowCount();
        zakladyGrid_->insertRow(r);
        Komorka(zakladyGrid_, r, 0, z.Pole("NAZWA"));
        Komorka(zakladyGrid_, r, 1, z.WProgramie);
        Komorka(zakladyGrid_, r, 2, TekstKlucza(grupaZakladu_, z.Pole("GRUPA")));
    }
    if (wybrany >= 0 && wybrany < zakladyGrid_->rowCount())
        zakladyGrid_->setCurrentCell(wybrany, 0);
    // Selecting the row above was silenced by odczyt_, so the panel is loaded here explicitly,
    // once, also when no row was selected. PokazZaklad sets the flag again for itself, and it is a
    // plain bool without nesting.
    odczyt_ = false;
    PokazZaklad();
}

// Loads the panel from the chosen unit, or empties it when there is none, then goes on to the
// unit's staff, since that list depends on the same selection.
void TfrmTeleFirma::PokazZaklad()
{
    odczyt_ = true;
    const ZakladPortalu* z = Zaklad();
    for (auto& [nazwa, e] : polaZakladu_)
        e->setText(z ? Q(z->Pole(nazwa)) : QString());
    grupaZakladu_->setCurrentIndex(z ? std::max(0, grupaZakladu_->findData(Q(z->Pole("GRUPA")))) : 0);
    odczyt_ = false;
    PokazPersonel();
}

// Shows only the staff whose Zaklad equals the unit's Klucz, so a row number here is not an index
// in personel_. With entries of units 5, 7 and 5, unit 5 shows rows 0 and 1, and row 1 is element
// 2 of the vector.
void TfrmTeleFirma::PokazPersonel()
{
    odczyt_ = true;
    personelGrid_->setRowCount(0);
    if (const ZakladPortalu* z = Zaklad())
        for (const PersonelZakladu& p : personel_)
            if (p.Zaklad == z->Klucz) {
                const int r = personelGrid_->rowCount();
                personelGrid_->insertRow(r);
                Komorka(personelGrid_, r, 0, NazwiskoImie(p.Nazwisko, p.Imie));
                Komorka(personelGrid_, r, 1, p.Symbol);
                // The person's key travels with the row, and PersonelUsun reads it back to find
                // the entry. It is set after Komorka, which creates the item.
                personelGrid_->item(r, 0)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(p.Osoba));
            }
    if (personelGrid_->rowCount() > 0)
        personelGrid_->setCurrentCell(0, 0);
    odczyt_ = false;
}

// Redraws the persons and everything that depends on them: the combo of persons to add on the
// units' page and the panel of the chosen one. The staff grid is not redrawn here; UsunOsobe does
// that itself.
void TfrmTeleFirma::PokazOsoby(int wybrana)
{
    odczyt_ = true;
    osobyGrid_->setRowCount(0);
    for (const OsobaPortalu& o : osoby_) {
        const int r = osobyGrid_->rowCount();
        osobyGrid_->insertRow(r);
        Komorka(osobyGrid_, r, 0, NazwiskoImie(o.Pole("NAZWISKO"), o.Pole("IMIE")));
        Komorka(osobyGrid_, r, 1, TekstKlucza(grupaOsoby_, o.Pole("GRUPA")));
        Komorka(osobyGrid_, r, 2, o.Pole("SYMBOL"));
        // "Z" marks a person edited since the last download or sending, the flag that ZmianaOsoby
        // sets and PrzekazOsoby clears.
        Komorka(osobyGrid_, r, 3, o.Zmiany ? "Z" : "");
    }
    if (wybrana >= 0 && wybrana < osobyGrid_->rowCount())
        osobyGrid_->setCurrentCell(wybrana, 0);
    odczyt_ = false;
    OdswiezListeOsob();
    PokazOsobe();
}

void TfrmTeleFirma::PokazOsobe()
{
    odczyt_ = true;
    const OsobaPortalu* o = Osoba();
    for (auto& [nazwa, e] : polaOsoby_)
        e->setText(o ? Q(o->Pole(nazwa)) : QString());
    // A group code missing from the combo gives index -1, so nothing appears chosen, while the
    // list still shows the bare code through TekstKlucza.
    grupaOsoby_->setCurrentIndex(o ? grupaOsoby_->findData(Q(o->Pole("GRUPA"))) : -1);
    odczyt_ = false;
}

// Refills the combo of persons to add and keeps the earlier choice by the person's key, not by
// position, which may have shifted after a deletion.
void TfrmTeleFirma::OdswiezListeOsob()
{
    const QVariant byla = listaOsob_->currentData();
    listaOsob_->clear();
    for (const OsobaPortalu& o : osoby_)
        listaOsob_->addItem(Q(o.Pole("SYMBOL") + " : " + NazwiskoImie(o.Pole("NAZWISKO"), o.Pole("IMIE"))),
                            QVariant::fromValue<qlonglong>(o.Klucz));
    // The index is set even when there is nothing to restore, because a combo selects its first
    // entry by itself when filled. Without -1 a person nobody chose would turn on OSOBADODOPISANIA
    // and could be added by "Dopisz".
    listaOsob_->setCurrentIndex(byla.isValid() ? listaOsob_->findData(byla) : -1);
}

// Takes over one edited value: it goes to Pola of the chosen unit at once and stays local until
// PrzekazZaklady. Without a chosen unit nothing is changed.
void TfrmTeleFirma::ZmianaZakladu(const std::string& pole, const std::string& wartosc)
{
    ZakladPortalu* z = Zaklad();
    if (!z)
        return;
    z->Pola[pole] = wartosc;
    zmienianoZaklady_ = true;
    const int r = zakladyGrid_->currentRow();
    // Only the cells of this row are replaced. Redrawing through PokazZaklady would call setText
    // on the field being typed in and throw its cursor to the end after each letter.
    odczyt_ = true;
    Komorka(zakladyGrid_, r, 0, z->Pole("NAZWA"));
    Komorka(zakladyGrid_, r, 2, TekstKlucza(grupaZakladu_, z->Pole("GRUPA")));
    odczyt_ = false;
    UpdateFormState();
}

// As ZmianaZakladu, but the change is marked twice: Zmiany on the person, for the "Z" in the list,
// and zmienianoOsoby_ for the window's states and questions.
void TfrmTeleFirma::ZmianaOsoby(const std::string& pole, const std::string& wartosc)
{
    OsobaPortalu* o = Osoba();
    if (!o)
        return;
    o->Pola[pole] = wartosc;
    o->Zmiany = true;
    zmienianoOsoby_ = true;
    const int r = osobyGrid_->currentRow();
    odczyt_ = true;
    Komorka(osobyGrid_, r, 0, NazwiskoImie(o->Pole("NAZWISKO"), o->Pole("IMIE")));
    Komorka(osobyGrid_, r, 1, TekstKlucza(grupaOsoby_, o->Pole("GRUPA")));
    Komorka(osobyGrid_, r, 2, o->Pole("SYMBOL"));
    Komorka(osobyGrid_, r, 3, "Z");
    odczyt_ = false;
    UpdateFormState();
}

void TfrmTeleFirma::PobierzZaklady()
{
    tabs_->setCurrentWidget(stronaZakladow_);
    // Asks only when there is something to lose. Changes of the staff count as well, since
    // PersonelDopisz and PersonelUsun set the same flag.
    if (pobranoZaklady_ && zmienianoZaklady_ &&
        !AskYesNoLines({"Zmieniano opisy zakładów", "pobranie z portalu nadpisze to",
                        "Czy pobrać ponownie wykaz zakładów z portalu ?"}))
        return;
    const std::string wynik =
        PobierzZakladyPortalu(*dm_->Klient(), ProgramAdministratora(), dm_->Filia(), zaklady_, personel_);
    // The flags change only after the download has returned; if it throws, they stay as they were
    // and unsent edits are still reported as such.
    pobranoZaklady_ = true;
    zmienianoZaklady_ = false;
    PokazZaklady(zaklady_.empty() ? -1 : 0);
    InfoMessage(wynik);
}

// Joins a unit picked from the local register. The portal is called first and the entry is added
// to the list only after success, so a failure leaves zaklady_ as it was. A key of 0 or less means
// that nothing was picked.
void TfrmTeleFirma::DolaczZaklad()
{
    const std::int64_t klucz =
        WybranyKluczRejestru("TskZaklady", this, "Wybór jednostki organizacyjnej", {Arg(std::string("P"))});
    if (klucz <= 0)
        return;
    std::vector<std::string> identy;
    for (const ZakladPortalu& z : zaklady_)
        identy.push_back(z.Pole("IDENT"));
    const std::string nazwa = NazwaZakladuLokalnego(ProgramAdministratora(), klucz);
    const std::int64_t wPortalu =
        DolaczZakladDoPortalu(*dm_->Klient(), ProgramAdministratora(), klucz, nazwa, identy, dm_->Filia());
    ZakladPortalu z;
    // Two keys meet here: Klucz is the number returned by the portal call, by which the staff
    // entries are matched, while IDENT is the key in the local register written as text.
    z.Klucz = wPortalu;
    z.Pola["NAZWA"] = nazwa;
    z.Pola["IDENT"] = std::to_string(klucz);
    z.Pola["GRUPA"] = "Interna";
    z.WProgramie = nazwa;
    zaklady_.push_back(std::move(z));
    PokazZaklady(static_cast<int>(zaklady_.size()) - 1);
    InfoMessage(dm_->Klient()->OstatniWynik());
}

// Sends all the units together with all their staff, not just the chosen one. The flag is cleared
// only after the call returns, so a refusal or an error leaves the changes marked as unsent.
void TfrmTeleFirma::PrzekazZaklady()
{
    if (!AskYesNo("Czy przekazać bieżacy wykaz zakładów do portalu ?"))
        return;
    const std::string wynik =
        PrzekazZakladyDoPortalu(*dm_->Klient(), ZbudujZakladyPortalu(zaklady_, personel_), dm_->Filia());
    zmienianoZaklady_ = false;
    InfoMessage(wynik);
}

void TfrmTeleFirma::UsunZaklad()
{
    const ZakladPortalu* z = Zaklad();
    if (!z || !AskYesNo("Czy usunąć jednostkę organizacyjną z portalu ?"))
        return;
    // A copy, because the entry in the vector is erased below while its key and IDENT are still
    // needed on the way.
    const ZakladPortalu usuwany = *z;
    const std::string wynik = UsunZakladZPortalu(*dm_->Klient(), ProgramAdministratora(),
                                                 ZbudujZakladyPortalu({usuwany}, {}, false), usuwany.Pole("IDENT"),
                                                 dm_->Filia());
    // The unit's staff goes with it; entries left behind would belong to no shown unit, yet would
    // still be handed to ZbudujZakladyPortalu at the next sending.
    std::erase_if(personel_, [&](const PersonelZakladu& p) { return p.Zaklad == usuwany.Klucz; });
    const int r = zakladyGrid_->currentRow();
    zaklady_.erase(zaklady_.begin() + r);
    // The selection stays on the same row, or moves to the new last one. Of 3 units, deleting row
    // 2 gives min(2, 1) = 1; deleting the only unit gives -1, which means no selection.
    PokazZaklady(std::min(r, static_cast<int>(zaklady_.size()) - 1));
    InfoMessage(wynik);
}

// Adds the person chosen in the combo to the unit's staff, locally, until PrzekazZaklady sends it.
// A pair of unit and person may occur once, but the same person may belong to several units.
void TfrmTeleFirma::PersonelDopisz()
{
    const ZakladPortalu* z = Zaklad();
    if (!z || listaOsob_->currentIndex() < 0)
        return;
    const std::int64_t osoba = listaOsob_->currentData().toLongLong();
    for (const PersonelZakladu& p : personel_)
        if (p.Zaklad == z->Klucz && p.Osoba == osoba)
            throw Error("Wskazana osoba jest już w liście dla zakładu");
    const auto o = std::find_if(osoby_.begin(), osoby_.end(), [&](const OsobaPortalu& x) { return x.Klucz == osoba; });
    if (o == osoby_.end())
        throw Error("Nie odnaleziono danych osoby");
    // The name and the number are copied as they are at this moment. ZmianaOsoby changes osoby_
    // only, so a later edit of the person does not alter this entry.
    personel_.push_back({z->Klucz, osoba, o->Pole("NAZWISKO"), o->Pole("IMIE"), o->Pole("SYMBOL")});
    zmienianoZaklady_ = true;
    PokazPersonel();
    // PokazPersonel keeps the order of personel_ and selects the first row; the new entry was
    // appended, so it is the last row shown and is selected instead.
    personelGrid_->setCurrentCell(personelGrid_->rowCount() - 1, 0);
}

// Takes the person off this unit's list only: both keys are compared, so the same person stays in
// other units and in osoby_. Like adding, it waits for PrzekazZaklady.
void TfrmTeleFirma::PersonelUsun()
{
    const ZakladPortalu* z = Zaklad();
    const int r = personelGrid_->currentRow();
    if (!z || r < 0 || !AskYesNo("Czy usunąć osobę z listy zakładu ?"))
        return;
    const std::int64_t osoba = personelGrid_->item(r, 0)->data(Qt::UserRole).toLongLong();
    std::erase_if(personel_, [&](const PersonelZakladu& p) { return p.Zaklad == z->Klucz && p.Osoba == osoba; });
    zmienianoZaklady_ = true;
    PokazPersonel();
}

// Replaces the list of persons after the same question as for the units. The staff entries in
// personel_ are not touched; they come with PobierzZaklady.
void TfrmTeleFirma::PobierzOsoby()
{
    tabs_->setCurrentWidget(stronaOsob_);
    if (pobranoOsoby_ && zmienianoOsoby_ &&
        !AskYesNoLines({"Zmieniano dane osób", "pobranie z portalu nadpisze to", "Czy pobrać ponownie wykaz osób z portalu ?"}))
        return;
    const std::string wynik = PobierzOsobyPortalu(*dm_->Klient(), dm_->Filia(), osoby_);
    pobranoOsoby_ = true;
    zmienianoOsoby_ = false;
    PokazOsoby(osoby_.empty() ? -1 : 0);
    InfoMessage(wynik);
}

// Joins a person picked from the local register and shows the description that the call returns.
// As with units, the list changes only after the portal call has succeeded.
void TfrmTeleFirma::DolaczOsobe()
{
    // The licence numbers, groups and telephones shown, the doctors at first.
    const std::int64_t klucz =
        WybranyKluczRejestru("TskOsoby", this, "Wybór osoby",
                             {Arg(false), Arg(true), Arg(std::string("L")), Arg(std::string()), Arg(0),
                              Arg(std::string()), Arg(true)});
    if (klucz <= 0)
        return;
    std::vector<std::string> symbole;
    for (const OsobaPortalu& o : osoby_)
        symbole.push_back(o.Pole("SYMBOL"));
    const DopisanaOsoba d = DolaczOsobeDoPortalu(*dm_->Klient(), ProgramAdministratora(), klucz, symbole, dm_->Filia());
    OsobaPortalu o = CzytajOsobePortalu(d.Osoba);
    // The person returned may already be on the list. The entry with the same Klucz is then
    // replaced in place and its row selected, so that no key appears twice; otherwise the person
    // is appended as the last row.
    const auto jest = std::find_if(osoby_.begin(), osoby_.end(), [&](const OsobaPortalu& x) { return x.Klucz == o.Klucz; });
    int wiersz = 0;
    if (jest != osoby_.end()) {
        *jest = std::move(o);
        wiersz = static_cast<int>(jest - osoby_.begin());
    } else {
        osoby_.push_back(std::move(o));
        wiersz = static_cast<int>(osoby_.size()) - 1;
    }
    PokazOsoby(wiersz);
    InfoMessage(d.Komunikat);
}

void TfrmTeleFirma::PrzekazOsoby()
{
    if (const OsobaPortalu* o = Osoba(); o && !IsPhoneNumber(o->Pole("ADRTELEFON")))
        throw Error("Brak/błędny telefon");
    if (!AskYesNo("Czy przekazać bieżacy wykaz osób do portalu ?"))
        return;
    const std::string wynik = PrzekazOsobyDoPortalu(*dm_->Klient(), ProgramAdministratora(),
                                                    ZbudujOsobyPortalu(osoby_, true), dm_->Filia());
    // After a successful sending the marks of all the persons are cleared, and the redraw below
    // takes the "Z" off the list. The current row is read before the grid is emptied, so the same
    // person stays selected.
    for (OsobaPortalu& o : osoby_)
        o.Zmiany = false;
    zmienianoOsoby_ = false;
    PokazOsoby(osobyGrid_->currentRow());
    InfoMessage(wynik);
}

// Removes the chosen person from the portal first and then from the local lists. The copy is kept
// because the entry in osoby_ is erased before the method ends.
void TfrmTeleFirma::UsunOsobe()
{
    const OsobaPortalu* o = Osoba();
    if (!o || !AskYesNo("Czy usunąć / odłączyć osobę z portalu ?"))
        return;
    const OsobaPortalu usuwana = *o;
    const std::string wynik = UsunOsobeZPortalu(*dm_->Klient(), ProgramAdministratora(),
                                                ZbudujOsobyPortalu({usuwana}, false), dm_->Filia());
    // Only the person's key is compared, so the entries disappear from the staff of every unit,
    // not just the one chosen on the other page. Hence the separate PokazPersonel below.
    std::erase_if(personel_, [&](const PersonelZakladu& p) { return p.Osoba == usuwana.Klucz; });
    const int r = osobyGrid_->currentRow();
    osoby_.erase(osoby_.begin() + r);
    PokazOsoby(std::min(r, static_cast<int>(osoby_.size()) - 1));
    PokazPersonel();
    InfoMessage(wynik);
}

// Turns the lists, flags and selections into the states that the buttons of both pages name. It
// reads the grids and the combo, so the pages must be built already.
void TfrmTeleFirma::StanyJednostek(bool polaczono)
{
    const ZakladPortalu* z = Zaklad();
    bool personel = false;
    if (z)
        for (const PersonelZakladu& p : personel_)
            personel = personel || p.Zaklad == z->Klucz;
    SetFormState("POBRANOZAKLADY", pobranoZaklady_);
    SetFormState("ZMIENIANOZAKLADY", zmienianoZaklady_);
    SetFormState("JESTZAKLAD", z != nullptr);
    SetFormState("POBRANOOSOBY", pobranoOsoby_);
    SetFormState("ZMIENIANOOSOBY", zmienianoOsoby_);
    SetFormState("JESTOSOBA", Osoba() != nullptr);
    SetFormState("OSOBADODOPISANIA", listaOsob_->currentIndex() >= 0);
    // Needs both an entry for the chosen unit and a selected row, as "Usuń" works on the row
    // selected in the staff grid.
    SetFormState("JESTPERSONEL", personel && personelGrid_->currentRow() >= 0);
    // The panels can be edited only when connected, after a download and with a row chosen, so
    // that typing always has an entry to go to.
    panelZakladu_->setEnabled(polaczono && pobranoZaklady_ && z);
    panelOsoby_->setEnabled(polaczono && pobranoOsoby_ && Osoba());
}

} // namespace qel
