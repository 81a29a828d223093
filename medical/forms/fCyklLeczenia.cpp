/*
 * Lets the user create, join or edit a treatment cycle around the current visit. Install takes the
 * visit controller from the parameter object, copies the visit's keys into members, then creates
 * or opens a cycle in the data module according to the mode. From there PokazCykl copies the
 * Sesje_leczenia record to the controls and ZmianaPola copies the controls back, with ladowanie_
 * keeping the first from triggering the second. Ticked visits stay in the two lists until
 * Zapamietaj hands them over. UstawStany has to follow such changes, because it decides whether
 * saving is enabled.
 */
#include "fCyklLeczenia.h"

#include "QelDates.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelUserInteraction.h"
#include "dCyklLeczenia.h"
#include "dRuchPrzychodni.h"
#include "oVovarevared.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// Indexed by tryb_, so the order must follow the mode numbers 0, 1 and 2.
const char* const kTytuly[] = {"Utworzenie cyklu leczenia", "Dołączenie do cyklu leczenia",
                               "Edycja/kończenie cyklu leczenia"};
// The combo's local dictionary of cycle types.
const std::pair<const char*, const char*> kRodzaje[] = {
    {"S", "sesja "}, {"C", "cykl "}, {"D", "proces diagnostyczny "}, {"T", "proces terapeutyczny"}};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Both widgets belong to rodzic, so the caller must not delete the returned list. The caption's
// object name is the list's name plus "Tytul".
QListWidget* Lista(const char* nazwa, const char* tytul, QWidget* rodzic, QVBoxLayout* uklad)
{
    auto* l = new QLabel(QString::fromUtf8(tytul), rodzic);
    l->setObjectName(QString::fromLatin1(nazwa) + "Tytul");
    auto* lista = new QListWidget(rodzic);
    lista->setObjectName(nazwa);
    uklad->addWidget(l);
    uklad->addWidget(lista, 1);
    return lista;
}

} // namespace

TfrmCyklLeczenia::TfrmCyklLeczenia(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("TfrmCyklLeczenia");
    setWindowTitle(QStringLiteral("Cykl leczenia"));
    QWidget* obszar = DataArea();
    pnlBiezaca = new QLabel(QStringLiteral("  Bieżąca"), obszar);
    pnlBiezaca->setObjectName("pnlBiezaca");
    pnlBiezaca->setFrameShape(QFrame::Panel);
    DataLayout()->addWidget(pnlBiezaca);

    auto* pola = new QFormLayout;
    lblCykle = new QLabel(QStringLiteral("Cykle"), obszar);
    cbCykle = new QComboBox(obszar);
    cbCykle->setObjectName("cbCykle");
    pola->addRow(lblCykle, cbCykle);
    edPoczatek = new QDateEdit(obszar);
    edPoczatek->setObjectName("edPoczatek");
    edPoczatek->setCalendarPopup(true);
    edPoczatek->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    pola->addRow(QStringLiteral("Początek"), edPoczatek);
    edKoniec = new QDateEdit(obszar);
    edKoniec->setObjectName("edKoniec");
    edKoniec->setCalendarPopup(true);
    edKoniec->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // A QDateEdit shows its special text when the date equals the minimum, so this day serves as
    // "no end": PokazCykl sets it for a null KONIEC and ZmianaPola turns it back into null.
    edKoniec->setMinimumDate(QDate(1900, 1, 1));
    edKoniec->setSpecialValueText(QStringLiteral(" "));
    pola->addRow(QStringLiteral("koniec"), edKoniec);
    cbRodzaj = new QComboBox(obszar);
    cbRodzaj->setObjectName("cbRodzaj");
    for (const auto& [kod, opis] : kRodzaje)
        cbRodzaj->addItem(QString::fromUtf8(opis), QString::fromLatin1(kod));
    pola->addRow(QStringLiteral("Rodzaj"), cbRodzaj);
    edOpis = new QLineEdit(obszar);
    edOpis->setObjectName("edOpis");
    edOpis->setMaxLength(100);
    pola->addRow(QStringLiteral("Opis"), edOpis);
    DataLayout()->addLayout(pola);

    auto* listy = new QHBoxLayout;
    auto* lewa = new QVBoxLayout;
    auto* prawa = new QVBoxLayout;
    lbOdlacz = Lista("lbOdlacz", "  Odłącz wizyty", obszar, lewa);
    lbDolacz = Lista("lbDolacz", "  Dołącz wizyty", obszar, prawa);
    listy->addLayout(lewa);
    listy->addLayout(prawa);
    DataLayout()->addLayout(listy, 1);

    acnOK->setText(QStringLiteral("Zapamiętaj"));
    btnOK->setText(QStringLiteral("Zapamiętaj"));
    acnOK->SetActionStates("[FORM]\nEDIT");
    acnOK->OnExecute = [this](TQelAction&) { Zapamietaj(); };

    connect(cbCykle, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (ladowanie_ || i < 0)
            return;
        RunHandler([&] { ZaladujCykl(cbCykle->itemData(i).toLongLong()); });
    });
    // dateChanged and currentIndexChanged also fire when code sets the value, while textEdited
    // needs typing. ZmianaPola therefore tests ladowanie_ to ignore a record being shown.
    connect(edPoczatek, &QDateEdit::dateChanged, this, [this] { ZmianaPola(); });
    connect(edKoniec, &QDateEdit::dateChanged, this, [this] { ZmianaPola(); });
    connect(edOpis, &QLineEdit::textEdited, this, [this] { ZmianaPola(); });
    connect(cbRodzaj, &QComboBox::currentIndexChanged, this, [this] { ZmianaPola(); });
    for (QListWidget* l : {lbOdlacz, lbDolacz})
        connect(l, &QListWidget::itemChanged, this, [this] { UstawStany(); });
    resize(760, 520);
}

// Defined here because the unique_ptr member needs the complete TdmCyklLeczenia, which the header
// just forward-declares.
TfrmCyklLeczenia::~TfrmCyklLeczenia() = default;

void TfrmCyklLeczenia::Install()
{
    if (Installed())
        return;
    TdlgDialogs::Install();
    // Borrowed, not owned: Zapamietaj uses the controller again, so it must outlive the dialog's
    // work.
    obj_ = dynamic_cast<TobjPrzychodni*>(ParamObject);
    if (!obj_)
        throw Error("Brak danych wizyty");
    FdmCyklLeczenia = std::make_unique<TdmCyklLeczenia>(obj_->SystemDanych());
    FdmCyklLeczenia->FormatDaty = obj_->FormatDatyProgramu();
    TdmCyklLeczenia& dm = *FdmCyklLeczenia;

    TQelClientDataSet& rp = obj_->dmRuchPrzychodni().RuchPrzychodni;
    if (!rp.Active() || rp.IsEmpty())
        throw Error("Brak wizyty");
    pacjent_ = FieldIntIfPresent(rp, "PACJENT");
    zaklad_ = FieldIntIfPresent(rp, "ZAKLAD");
    idNfz_ = FieldIntIfPresent(rp, "ID_NFZ");
    sesja_ = FieldIntIfPresent(rp, "SESJA_LECZENIA");
    dataWizyty_ = rp.FieldByName("PRZ_DATA").IsNull() ? 0 : rp.FieldByName("PRZ_DATA").AsDateTime();
    DataSetField* osoba = rp.FindField("Prz_osoba_opis");
    const std::string opisWizyty = FormatDateTime(dm.FormatDaty, dataWizyty_) + " : " +
                                   (osoba && !osoba->IsNull() ? osoba->AsString() : std::string());
    pnlBiezaca->setText(Q("  Bieżąca wizyta > " + opisWizyty));

    tryb_ = ArgsAsInteger(0);
    if (tryb_ == 1) {
        const std::vector<PozycjaWykazu> cykle = dm.CykleWDniu(pacjent_, zaklad_, DateOf(dataWizyty_));
        if (cykle.empty()) {
            // Yes turns the join into mode 0, so the block below creates a cycle and the title and
            // hidden combo follow. No keeps mode 1 with no cycle opened.
            if (AskYesNoLines({"Brak danych o cyklach leczenia", "Czy utworzyć nowy ?"}))
                tryb_ = 0;
        } else {
            // The first addItem on an empty combo already selects index 0 and fires
            // currentIndexChanged. The flag suppresses that load, and the first cycle is then
            // loaded once, explicitly.
            ladowanie_ = true;
            for (const PozycjaWykazu& c : cykle)
                cbCykle->addItem(Q(c.Tekst), QVariant::fromValue<qlonglong>(c.Wartosc));
            cbCykle->setCurrentIndex(0);
            ladowanie_ = false;
            ZaladujCykl(cykle.front().Wartosc);
        }
    }
    if (tryb_ == 0) {
        dm.NowyCykl(dataWizyty_, ArgsAsChar(1), opisWizyty);
        PokazCykl();
        WypelnijListy();
    } else if (tryb_ == 2) {
        if (sesja_ <= 0)
            throw Error("Wizyta nie należy do cyklu leczenia");
        dm.CyklOtworz(sesja_);
        PokazCykl();
        WypelnijListy();
    }
    // Set this late because tryb_ may have gone from 1 to 0 above. A mode outside 0 to 2, such as
    // 5, opens no cycle and takes title 0 instead of reading past the array.
    setWindowTitle(QString::fromUtf8(kTytuly[tryb_ >= 0 && tryb_ <= 2 ? tryb_ : 0]));
    lblCykle->setVisible(tryb_ == 1);
    cbCykle->setVisible(tryb_ == 1);
    UstawStany();
}

// The cycle must be open first: the lists are queried by its key and start, and the states depend
// on both the record and the lists.
void TfrmCyklLeczenia::ZaladujCykl(std::int64_t klucz)
{
    FdmCyklLeczenia->CyklOtworz(klucz);
    PokazCykl();
    WypelnijListy();
    UstawStany();
}

void TfrmCyklLeczenia::Wypelnij(QListWidget& lista, const std::vector<PozycjaWykazu>& pozycje)
{
    // Setting up the lines would fire itemChanged and recompute the states again and again. With
    // signals blocked, the callers have to run UstawStany themselves once the lists are filled.
    const QSignalBlocker blokada(&lista);
    lista.clear();
    for (const PozycjaWykazu& p : pozycje) {
        auto* w = new QListWidgetItem(Q(p.Tekst), &lista);
        w->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(p.Wartosc));
        w->setFlags(w->flags() | Qt::ItemIsUserCheckable);
        w->setCheckState(Qt::Unchecked);
    }
}

void TfrmCyklLeczenia::WypelnijListy()
{
    TdmCyklLeczenia& dm = *FdmCyklLeczenia;
    // Editing uses the visit's own SESJA_LECZENIA, the other modes the cycle open in the data
    // module. While a new cycle is being edited in mode 0, the detach list stays empty.
    const std::int64_t cykl = tryb_ == 2 ? sesja_ : dm.KluczCyklu();
    Wypelnij(*lbOdlacz, dm.CyklEdytowany() && tryb_ == 0
                            ? std::vector<PozycjaWykazu>{}
                            : dm.WizytyDoOdlaczenia(pacjent_, zaklad_, cykl, idNfz_));
    Wypelnij(*lbDolacz, dm.JestCykl() ? dm.WizytyDoDolaczenia(pacjent_, zaklad_, dm.PoczatekCyklu(), idNfz_)
                                      : std::vector<PozycjaWykazu>{});
}

void TfrmCyklLeczenia::PokazCykl()
{
    TdmCyklLeczenia& dm = *FdmCyklLeczenia;
    ladowanie_ = true;
    TQelClientDataSet& s = dm.Sesje_leczenia;
    if (dm.JestCykl()) {
        const DataSetField& p = s.FieldByName("POCZATEK");
        const DataSetField& k = s.FieldByName("KONIEC");
        edPoczatek->setDate(p.IsNull() ? QDate::currentDate() : ToQDate(p.AsDateTime()));
        edKoniec->setDate(k.IsNull() ? edKoniec->minimumDate() : ToQDate(k.AsDateTime()));
        edOpis->setText(Q(s.FieldByName("OPIS").AsString()));
        // findData gives -1 for an unknown type, which leaves the combo unselected. Its current
        // data is then empty, and the next ZmianaPola clears TYP.
        const int i = cbRodzaj->findData(Q(s.FieldByName("TYP").AsString()));
        cbRodzaj->setCurrentIndex(i);
    }
    ladowanie_ = false;
}

// Writes all four controls whichever of them changed, putting the record into editing first if
// needed. Example: a stored start of 12.03 10:45 is kept while the control shows 12.03; choosing
// 13.03 replaces it with the bare date.
void TfrmCyklLeczenia::ZmianaPola()
{
    if (ladowanie_ || !FdmCyklLeczenia || !FdmCyklLeczenia->JestCykl())
        return;
    RunHandler([&] {
        TQelClientDataSet& s = FdmCyklLeczenia->Sesje_leczenia;
        if (!FdmCyklLeczenia->CyklEdytowany())
            s.Edit();
        const TDateTime poczatek = FromQDate(edPoczatek->date());
        // The start keeps its time of day while the day stays the same.
        if (s.FieldByName("POCZATEK").IsNull() || DateOf(s.FieldByName("POCZATEK").AsDateTime()) != poczatek)
            s.FieldByName("POCZATEK").SetAsDateTime(poczatek);
        if (edKoniec->date() == edKoniec->minimumDate())
            s.FieldByName("KONIEC").Clear();
        else
            s.FieldByName("KONIEC").SetAsDateTime(FromQDate(edKoniec->date()));
        s.FieldByName("OPIS").SetAsString(edOpis->text().toStdString());
        const QString rodzaj = cbRodzaj->currentData().toString();
        if (rodzaj.isEmpty())
            s.FieldByName("TYP").Clear();
        else
            s.FieldByName("TYP").SetAsString(rodzaj.toStdString());
    });
    UstawStany();
}

std::vector<std::int64_t> TfrmCyklLeczenia::Zaznaczone(const QListWidget& lista)
{
    std::vector<std::int64_t> wartosci;
    for (int i = 0; i < lista.count(); ++i)
        if (lista.item(i)->checkState() == Qt::Checked)
            wartosci.push_back(lista.item(i)->data(Qt::UserRole).toLongLong());
    return wartosci;
}

void TfrmCyklLeczenia::UstawStany()
{
    const bool jest = FdmCyklLeczenia && FdmCyklLeczenia->JestCykl();
    const bool zaznaczone = !Zaznaczone(*lbOdlacz).empty() || !Zaznaczone(*lbDolacz).empty();
    // In mode 1 a loaded cycle is enough to allow saving, because joining is itself the change. In
    // mode 2 a tick in either list counts even when no field of the cycle was edited.
    const bool edycja = (FdmCyklLeczenia && FdmCyklLeczenia->CyklEdytowany()) || (tryb_ == 1 && jest) ||
                        (tryb_ == 2 && zaznaczone);
    SetFormState("EDIT", edycja);
    SetFormState("ISDATA", jest);
    for (QWidget* w : std::initializer_list<QWidget*>{edPoczatek, edKoniec, edOpis, cbRodzaj})
        w->setEnabled(jest);
    ActionList()->UpdateFormState(false, true);
}

void TfrmCyklLeczenia::Zapamietaj()
{
    // "No" leaves by an exception instead of a return, so the caller does not take the action as
    // completed and nothing reaches the data module.
    if (!AskYesNo("Czy zapamiętać dane cyklu leczenia ?"))
        throw SilentAbort();
    // The current visit joins in create and join modes only.
    FdmCyklLeczenia->Zapamietaj(tryb_ == 2 ? nullptr : &obj_->dmRuchPrzychodni(), Zaznaczone(*lbDolacz),
                                Zaznaczone(*lbOdlacz));
}

} // namespace qel
