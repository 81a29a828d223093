/*
 * Builds and runs the window for the document that confirms a patient's right to a declaration,
 * editing one stay through its own TdmPobyty module. A table of document types drives both the
 * type list and a stack of pages, one page of bound fields for each type. Install takes the desk's
 * logic object, then Otworz opens the given stay, finds one of the declaration's first day, or
 * starts a new one. Each refresh passes through ActionListQelTestForm, which sets the states the
 * actions depend on and turns the page to match the type. After a save the desk's own module is
 * reloaded where needed, because the two modules hold separate datasets.
 */
#include "fPotwUprawDeklaracji.h"

#include "PolaRekordu.h"
#include "QelActions.h"
#include "QelBezKontrolek.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelProgram.h"
#include "dPobyty.h"
#include "dSystem.h"
#include "oVovarevared.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace qel {

namespace {

// Without a current program the context keeps its default members. Otherwise its pointers lead
// into the program object, which has to outlive the module built from them.
PobytyProgramContext KontekstPobytow()
{
    PobytyProgramContext c;
    if (TQelProgram* program = TQelProgram::Current()) {
        c.Params = &program->ProgramParams();
        c.Formats = &program->ProgramFormats();
        c.Variables = &program->ProgramVariables();
    }
    return c;
}

// The columns of a document page: caption and column.
struct PoleDokumentu {
    const char* tytul;
    const char* kolumna;
};

// Columns used by several document types are shared here. A type that needs another caption for
// the same column spells the pair out in the table, as "Podpisano" does for DOK_UBEZP_DATA_WYST.
constexpr PoleDokumentu kNumer{"Numer", "DOK_UBEZP_NUMER"};
constexpr PoleDokumentu kWystawiony{"Wystawiony", "DOK_UBEZP_DATA_WYST"};
constexpr PoleDokumentu kOd{"ważny od", "DOK_UBEZP_DATA_OD"};
constexpr PoleDokumentu kDo{"ważny do", "DOK_UBEZP_DATA_DO"};
constexpr PoleDokumentu kNazwaDokum{"Nazwa dokum.", "DOK_UBEZP_NAZWA"};
constexpr PoleDokumentu kNip{"Numer NIP", "DOK_UBEZP_NAZWA"};
constexpr PoleDokumentu kPodmiot{"Podmiot wyst.", "DOK_UBEZP_PODMIOT"};

// The code is the value compared with DOK_UBEZP_TYP_DOKUM, and the order of pola is the order of
// the rows on the page.
struct TypDokumentu {
    const char* kod;
    const char* opis;
    std::vector<PoleDokumentu> pola;
};

// The position in this list matters: the page of a type is its index plus one, so Zbuduj and
// ActionListQelTestForm must both walk this same list. A new type needs only a new row here,
// unless it brings a column that Data or Slownik must know.
const std::vector<TypDokumentu>& TypyDokumentow()
{
    // Built on the first call and kept, so the returned reference stays valid and later calls cost
    // nothing.
    static const std::vector<TypDokumentu> typy = {
        {"K", "polska karta ubezpieczenia zdrowotnego", {kNumer}},
        {"D", "decyzja wójta / burmistrza gminy / prezydenta miasta", {kNumer, kOd, kDo}},
        {"P", "poświadczenie", {kNumer, kWystawiony, kOd, kDo}},
        {"I", "Inny dokument (I, AL, NA, PS, CU, ZA, UC, CH, EM)",
         {kNumer, kWystawiony, {"Nazwa", "DOK_UBEZP_NAZWA"}, kPodmiot, {"Nr pr.wyk.zawodu", "DOK_UBEZP_NPWZ"}}},
        {"R", "RMUA", {kNip}},
        {"U", "Legitymacja ubezpieczeniowa", {kNip}},
        {"M", "Legitymacja rencisty/emeryta", {kNumer, {"Instytucja", "DOK_UBEZP_ZUS"}}},
        {"G", "Zgłoszenie do ubezpieczenia", {kNip}},
        {"S", "Zaświadczenie płatnika składek", {kNip}},
        {"N", "Inny dokument poświadczajacy uprawnienia", {kNumer, kWystawiony, kNazwaDokum, kPodmiot}},
        {"O", "Oświadczenie",
         {{"Typ ośw.", "DOK_UBEZP_OSW_TYP"}, {"Podstawa", "DOK_UBEZP_OSW_PDST"}, kNumer,
          {"Podpisano", "DOK_UBEZP_DATA_WYST"}}},
        {"B", "Karta pobytu cudzoziemca", {kNumer, kNazwaDokum, kWystawiony, kDo}},
        {"W", "Decyzja o zezwoleniu cudzoziemcowi na pobyt czasowy", {kNumer, kNazwaDokum, kWystawiony, kDo}},
    };
    return typy;
}

// Decides which columns get a date editor. A date column left out of this list would fall through
// to a dictionary combo box or a plain edit in Zbuduj.
bool Data(const std::string& kolumna)
{
    return kolumna == "DOK_UBEZP_DATA_WYST" || kolumna == "DOK_UBEZP_DATA_OD" || kolumna == "DOK_UBEZP_DATA_DO";
}

// Gives the dictionary of a column, or null for a column without one, which Zbuduj then shows as a
// plain edit.
const char* Slownik(const std::string& kolumna)
{
    return kolumna == "DOK_UBEZP_ZUS"        ? "DokUbezp_ZUS"
           : kolumna == "DOK_UBEZP_OSW_TYP"  ? "DokUbezp_osw_typ"
           : kolumna == "DOK_UBEZP_OSW_PDST" ? "DokUbezp_osw_Pdst"
                                             : nullptr;
}

} // namespace

// The order is fixed: Zbuduj binds fields to dm_->Pobyty, so the module must exist first, and
// ZbudujAkcje links the panel that Zbuduj made. Without the system module the form cannot be
// built, and the constructor throws.
TfrmPotwUprawDeklaracji::TfrmPotwUprawDeklaracji(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmPotwUprawDeklaracji");
    setWindowTitle(QStringLiteral("Dane dokumentu poświadczającego uprawnienia"));
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmPobyty>(*system, KontekstPobytow());
    Zbuduj();
    ZbudujAkcje();
}

// dm_ is a member, so it is destroyed right after this body, while the child widgets live on until
// the QWidget base destructor deletes them. Without the unbinding they would point at a dataset
// that no longer exists in between.
TfrmPotwUprawDeklaracji::~TfrmPotwUprawDeklaracji()
{
    // The bound fields let go of the stays before the module goes.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (auto* e = qobject_cast<TQelDBEdit*>(w))
            e->SetDataSource(nullptr, {});
        else if (auto* d = qobject_cast<TQelDBDate*>(w))
            d->SetDataSource(nullptr, {});
        else if (auto* c = qobject_cast<TQelDBComboBox*>(w))
            c->SetDataSource(nullptr, {});
    }
}

// A stay still being inserted counts as unsaved and gives 0, even if its KLUCZ field already holds
// a value.
std::int64_t TfrmPotwUprawDeklaracji::KluczPobytu() const
{
    TQelClientDataSet& p = dm_->Pobyty;
    if (!p.Active() || p.IsEmpty() || p.State() == TDataSetState::dsInsert)
        return 0;
    return p.FieldByName("KLUCZ").AsInteger();
}

void TfrmPotwUprawDeklaracji::Zbuduj()
{
    TQelClientDataSet* p = &dm_->Pobyty;
    pnlDokument_ = new QGroupBox(Client());
    pnlDokument_->setObjectName("pnlDokument");
    auto* f = new QFormLayout(pnlDokument_);
    edPoczatek_ = new TQelDBDate(pnlDokument_);
    edPoczatek_->setObjectName("DOK_UBEZP_POCZATEK");
    edPoczatek_->SetDataSource(p, "DOK_UBEZP_POCZATEK");
    cbTyp_ = new TQelDBComboBox(pnlDokument_);
    cbTyp_->setObjectName("DOK_UBEZP_TYP_DOKUM");
    std::vector<std::string> typy;
    // Each entry has the form code=description, for example "P=poświadczenie".
    for (const TypDokumentu& t : TypyDokumentow())
        typy.push_back(std::string(t.kod) + "=" + t.opis);
    cbTyp_->SetLocalDictionary(typy);
    cbTyp_->SetDataSource(p, "DOK_UBEZP_TYP_DOKUM");
    f->addRow(QStringLiteral("Data potwierdzenia"), edPoczatek_);
    f->addRow(QStringLiteral("Dokument"), cbTyp_);
    strony_ = new QStackedWidget(pnlDokument_);
    strony_->setObjectName("pcDokumenty");
    strony_->addWidget(new QWidget(strony_));   // no type: no page
    for (const TypDokumentu& t : TypyDokumentow()) {
        auto* strona = new QWidget(strony_);
        strona->setObjectName(QString::fromUtf8("ts") + QString::fromUtf8(t.kod));
        auto* l = new QFormLayout(strona);
        for (const PoleDokumentu& pole : t.pola) {
            const std::string kolumna = pole.kolumna;
            QWidget* w = nullptr;
            // The column alone chooses the editor: date first, then dictionary, then plain text.
            // DOK_UBEZP_DATA_OD becomes a date field, DOK_UBEZP_ZUS a combo box and
            // DOK_UBEZP_NUMER an edit.
            if (Data(kolumna)) {
                auto* d = new TQelDBDate(strona);
                d->SetDataSource(p, kolumna);
                w = d;
            } else if (const char* slownik = Slownik(kolumna)) {
                auto* c = new TQelDBComboBox(strona);
                c->SetDictionary(slownik);
                c->SetDataSource(p, kolumna);
                w = c;
            } else {
                auto* e = new TQelDBEdit(strona);
                e->SetDataSource(p, kolumna);
                w = e;
            }
            // Object names repeat across pages, since several types show the same column. A search
            // by name from the form finds just one of them, so search within the page ("ts" plus
            // the code) instead.
            w->setObjectName(QString::fromStdString(kolumna));
            l->addRow(QString::fromUtf8(pole.tytul), w);
        }
        strony_->addWidget(strona);
    }
    f->addRow(strony_);
    ClientLayout()->addWidget(pnlDokument_, 1);
    resize(640, 360);
}

void TfrmPotwUprawDeklaracji::ZbudujAkcje()
{
    actZapisz = new TQelDBAction(QStringLiteral("&Zapisz"), ActionList());
    actZapisz->setObjectName("actZapisz");
    // EDIT is the state ActionListQelTestForm sets from the dataset, so saving and cancelling
    // follow whether the stay is being edited.
    actZapisz->SetActionStates("[FORM]\nEDIT");
    // Remembered before the save, because afterwards the dataset no longer tells a new stay from a
    // changed one.
    actZapisz->BeforeTransaction = [this](TQelDBAction&) { nowy_ = dm_->Pobyty.State() == TDataSetState::dsInsert; };
    actZapisz->InsideTransaction = [this](TQelDBAction&) { dm_->PobytyZapisz(); };
    // A new stay is handed to the desk by patient and key. A changed one is reopened in the desk's
    // module only if the desk stands on it; with any other stay there, the desk is left as it is.
    actZapisz->AfterCommit = [this](TQelDBAction&) {
        TQelClientDataSet& p = dm_->Pobyty;
        const std::int64_t klucz = p.FieldByName("KLUCZ").AsInteger();
        if (nowy_)
            obj_->PobierzPobyt(p.FieldByName("PACJENT").AsInteger(), klucz, 0, 0);
        else if (klucz == obj_->Pobyt())
            obj_->dmPobyty().PobytyOtworz(klucz);
        UpdateFormState();
    };

    actAnuluj = new TQelAction(QStringLiteral("&Anuluj"), ActionList());
    actAnuluj->setObjectName("actAnuluj");
    actAnuluj->SetActionStates("[FORM]\nEDIT");
    actAnuluj->OnExecute = [this](TQelAction&) {
        // Read before PobytyAnuluj, so that it describes the stay as it was when the user
        // cancelled.
        const bool nowy = dm_->Pobyty.State() == TDataSetState::dsInsert;
        dm_->PobytyAnuluj();
        UpdateFormState();
        // A new stay cancelled: nothing to show.
        if (nowy)
            close();
    };

    actDolaczOswiadczenie = new TQelAction(QStringLiteral("Dołącz oświadczenie"), ActionList());
    actDolaczOswiadczenie->setObjectName("actDolaczOswiadczenie");
    actDolaczOswiadczenie->SetActionStates("[FORM]\nOSTATNIAWERSJA\nJESTPOBYT");
    actDolaczOswiadczenie->OnExecute = [this](TQelAction&) {
        TQelClientDataSet& p = dm_->Pobyty;
        // Both checks come before Edit, so a missing answer or the value "11" raises the error
        // without putting the stay into edit. KopiujOswiadczenie applies the same test but reports
        // it quietly.
        if (!obj_->Pobierz_EWUS(p.FieldByName("PACJENT").AsInteger(), p.FieldByName("ZGL_DATA").AsDateTime()) ||
            obj_->Ewus_wartosc() == "11")
            throw Error("Brak oświadczenia");
        // A stay already in edit or insert keeps that state.
        if (!Editing(p))
            p.Edit();
        obj_->DaneZEwusDoDataSeta(p, poczatek_);
        UpdateFormState();
    };

    // This action has no caption and no button. It serves only to switch the linked panel between
    // read-only and editable by OSTATNIAWERSJA; visibility and enabling are turned off so that the
    // fields stay on view.
    auto* canEdit = new TQelAction(QString(), ActionList());
    canEdit->setObjectName("actCanEdit");
    canEdit->SetActionStates("[FORM]\nOSTATNIAWERSJA");
    canEdit->SetAlterReadOnly(true);
    canEdit->SetAlterVisible(false);
    canEdit->SetAlterEnabled(false);
    canEdit->LinkControl(pnlDokument_);

    DodajPrzycisk(actZapisz, "btnZapisz", 0);
    DodajPrzycisk(actAnuluj, "btnAnuluj", 1);
    auto* menu = new QMenu(this);
    menu->setObjectName("pmPotwierdzenie");
    AddActionMenuItem(menu, actDolaczOswiadczenie, QString::fromUtf8("Dołącz oświadczenie"));
    // The panel and its fields share the pop-up menu.
    std::vector<QWidget*> miejsca{pnlDokument_};
    for (QWidget* w : pnlDokument_->findChildren<QWidget*>())
        if (qobject_cast<TQelDBEdit*>(w) || qobject_cast<TQelDBDate*>(w) || qobject_cast<TQelDBComboBox*>(w))
            miejsca.push_back(w);
    for (QWidget* w : miejsca) {
        // With this policy Qt emits the signal instead of showing the widget's own menu. The
        // position arrives in the widget's coordinates, hence mapToGlobal.
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [w, menu](const QPoint& at) { menu->popup(w->mapToGlobal(at)); });
    }
}

// The one-time setup must come before Otworz, which relies on obj_, poczatek_ and the module's
// settings. Keeping the connect inside that block avoids a second connection when Install runs
// again, while Otworz runs on each call.
void TfrmPotwUprawDeklaracji::Install()
{
    if (!Installed()) {
        obj_ = dynamic_cast<TobjPrzychodni*>(ParamObject());
        if (!obj_)
            throw Error("Brak obiektu rejestracji");
        dm_->objDaneWizyty = obj_;
        dm_->TypWizyty = obj_->dmPobyty().TypWizyty;
        dm_->Zaklad = obj_->Zaklad();
        poczatek_ = ArgsAsInteger(2);
        // The page follows the type as soon as another one is picked, through the state handler.
        connect(cbTyp_, &QComboBox::currentIndexChanged, this, [this] { UpdateFormState(); });
    }
    Otworz();
    TqelEditForm::Install();
    UpdateFormState();
}

// Reads PACJENT and ZGL_DATA from the stay, so both must be filled first, and the caller must
// already have it in edit or insert. Nothing is saved here.
bool TfrmPotwUprawDeklaracji::KopiujOswiadczenie()
{
    TQelClientDataSet& p = dm_->Pobyty;
    if (!obj_->Pobierz_EWUS(p.FieldByName("PACJENT").AsInteger(), p.FieldByName("ZGL_DATA").AsDateTime()) ||
        obj_->Ewus_wartosc() == "11")
        return false;
    obj_->DaneZEwusDoDataSeta(p, poczatek_);
    return true;
}

// With a key, that stay is opened. Without one, an older version of the declaration opens nothing,
// and the last version gets the stay of its first day, completed or newly started.
void TfrmPotwUprawDeklaracji::Otworz()
{
    const std::int64_t klucz = ArgsAsInteger(0);
    const bool ostatnia = ArgsAsBoolean(1);
    const TDateTime dzienBiurka = DateOf(obj_->GetDataPobytu());
    if (klucz > 0) {
        dm_->PobytyOtworz(klucz);
        // The desk moves to this stay too if it works on the declaration's first day or has no
        // stay at all. DateOf drops the time, so a desk date of 45000.4 matches a first day of
        // 45000.
        if (dzienBiurka == DateOf(poczatek_) || obj_->Pobyt() <= 0)
            obj_->PobierzPobyt(obj_->Pacjent(), klucz, 0, 0);
        return;
    }
    if (!ostatnia)
        return;
    // The desk works on the declaration's first day; its stay of that day.
    obj_->DataPobytu = poczatek_;
    // The call is given only the patient, so the day set in DataPobytu just before must already be
    // in place.
    const std::int64_t pobyt = obj_->PobytDlaPacjenta(obj_->Pacjent());
    TQelClientDataSet& p = dm_->Pobyty;
    if (pobyt > 0) {
        obj_->PobierzPobyt(obj_->Pacjent(), pobyt, 0, 0);
        dm_->PobytyOtworz(pobyt);
        DataSetField& od = p.FieldByName("DOK_UBEZP_POCZATEK");
        // A stay that has both a start date and a document type is taken as it stands. If either
        // is missing, the start date and the statement are written into it below.
        if (!od.IsNull() && od.AsDateTime() != 0 && !Trim(FieldText(p, "DOK_UBEZP_TYP_DOKUM")).empty())
            return;
        // The flag belongs to the module and outlives this call, so its former value is put back
        // on success and on failure alike.
        const bool poprzednio = dm_->ObslugaBledowDlaNFZ;
        dm_->ObslugaBledowDlaNFZ = true;
        try {
            p.Edit();
            p.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(poczatek_);
            // The result is ignored on purpose of the flow: without a statement the stay is still
            // saved with its start date.
            KopiujOswiadczenie();
            dm_->PobytyZapisz();
        } catch (...) {
            dm_->ObslugaBledowDlaNFZ = poprzednio;
            // The half-filled edit is dropped before the error goes on to the caller.
            dm_->PobytyAnuluj();
            throw;
        }
        dm_->ObslugaBledowDlaNFZ = poprzednio;
        // The save went through this form's module, so the desk's own copy of the stay is read
        // again.
        obj_->dmPobyty().PobytyOtworz(pobyt);
        return;
    }
    // Key 0 starts a new stay, and the assignments below fill it. It is not saved here: it waits
    // in insert for actZapisz or actAnuluj, and KluczPobytu gives 0 until then.
    dm_->SetKluczPobytu(0);
    // The guard lives until the function returns, so it covers all the field assignments below.
    BezWyliczen bez(p);
    // The declaration's first day joined with the present time of day. With a first day of 45000
    // and a present moment of 45100.5, the result is 45000.5.
    const TDateTime zgl = DateOf(poczatek_) + (Now() - DateOf(Now()));
    p.FieldByName("PACJENT").SetAsInteger(obj_->Pacjent());
    p.FieldByName("ZGL_DATA").SetAsDateTime(zgl);
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(zgl, rok, miesiac, dzien);
    p.FieldByName("ZGL_ROK").SetAsInteger(rok);
    p.FieldByName("RODZAJ").SetAsString("A");
    p.FieldByName("ZGL_ZAKLAD").SetAsInteger(obj_->Zaklad());
    p.FieldByName("ZGL_OSOBA").SetAsInteger(obj_->UserKey);
    p.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(poczatek_);
    KopiujOswiadczenie();
}

// The states set here are the names listed in the actions' SetActionStates, so both sides must be
// renamed together.
void TfrmPotwUprawDeklaracji::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    TQelClientDataSet& p = dm_->Pobyty;
    const bool jest = p.Active() && !p.IsEmpty();
    SetFormState("EDIT", Editing(p));
    SetFormState("JESTPOBYT", jest);
    SetFormState("OSTATNIAWERSJA", ArgsAsBoolean(1));
    const std::string typ = jest ? Trim(FieldText(p, "DOK_UBEZP_TYP_DOKUM")) : std::string();
    // Page 0 is the blank one and stays chosen for no stay, an empty type or an unknown code. Type
    // "D" has index 1 and so shows page 2.
    int strona = 0;
    for (std::size_t i = 0; i < TypyDokumentow().size(); ++i)
        if (typ == TypyDokumentow()[i].kod)
            strona = static_cast<int>(i) + 1;
    strony_->setCurrentIndex(strona);
}

// May be called repeatedly: the factory is added only if the name is not yet registered.
void ZarejestrujPotwierdzenieUprawnien()
{
    if (!FormFactoryRegistered("TfrmPotwUprawDeklaracji"))
        RegisterFormFactory("TfrmPotwUprawDeklaracji", [] { return new TfrmPotwUprawDeklaracji(); });
}

} // namespace qel
