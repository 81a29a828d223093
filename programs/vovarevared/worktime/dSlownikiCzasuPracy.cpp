/*
 * Runs four editable dictionary datasets and generates a year's holidays. The constructor ties
 * each dataset to its table, provider and checks; after that each dictionary follows the same path
 * of opening, appending with starting values, saving, cancelling, deleting and closing. Rows are
 * checked twice: BeforePost handlers refuse incomplete or already stored entries, and the save
 * calls hand work_ the primary key's name with the message for a clash. Deleting a week type or a
 * kind of work or absence first looks for rows that still use it. The datasets share one query_
 * and one work_, so writes and lookups go through the same place.
 */
#include "dSlownikiCzasuPracy.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebirdErrors.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"


namespace qel {

namespace {

constexpr const char* kRokZajety = "W podanym roku święta są już zdefiniowane";
constexpr const char* kIdentZajety = "Podany identyfikator już istnieje";
constexpr const char* kSwietoZajete = "Istnieje już opis święta za podany dzień";

// The text is trimmed first, so a field holding nothing but blanks counts as empty.
bool Puste(TQelClientDataSet& ds, const char* pole)
{
    return Trim(ds.FieldByName(pole).AsString()).empty();
}

// An absent value leaves the field as it stands instead of clearing it.
void Ustaw(TQelClientDataSet& ds, const char* pole, const std::optional<int>& v)
{
    if (v)
        ds.FieldByName(pole).SetAsInteger(*v);
}

} // namespace

TdmSlownikiCzasuPracy::TdmSlownikiCzasuPracy(TdmSystem& system) : system_(system)
{
    // The destructor does not run when a constructor throws, so providers already obtained are
    // handed back here before the error goes on. Entries not reached yet are still null and are
    // passed along too.
    try {
        for (TQelSqlProvider*& p : providers_)
            p = system_.NewProvider();
    } catch (...) {
        for (TQelSqlProvider*& p : providers_)
            system_.FreeProvider(p);
        throw;
    }
    // The three arrays and providers_ are matched by index, so a change of order in one must be
    // made in all. query_ comes last: it has no table, and the i < 4 test below leaves
    // SaveUserDataOnChanges alone for it.
    TQelClientDataSet* sets[] = {&TypyTygodnia, &Swieta, &RodzajePracy, &RodzajeNieobecnosci, &query_};
    const char* names[] = {"TypyTygodnia", "Swieta", "RodzajePracy", "RodzajeNieobecnosci", "SlownikiZapytanie"};
    const char* tables[] = {"TYPY_TYGODNIA", "SWIETA", "SLOWNIKI_PLACOWE", "RODZAJE_NIEOBECNOSCI", ""};
    for (int i = 0; i < 5; ++i) {
        sets[i]->Name = names[i];
        sets[i]->TableName = tables[i];
        sets[i]->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        sets[i]->SetProvider(providers_[i]);
        if (i < 4)
            sets[i]->SaveUserDataOnChanges = true;
    }
    // FormatDaty is read at every opening, so a format set after construction takes effect the
    // next time the holidays are opened.
    Swieta.AfterOpen = [this](TQelClientDataSet& ds) { UstawFormatDaty(ds, FormatDaty); };
    // The name of the work code, as the list of kinds of work shows it.
    RodzajePracy.AddField("OpisRodzaju", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    // The name is looked up from the row's INNY value each time the row is calculated, so
    // ProgramParams has to be filled before the list is shown.
    RodzajePracy.OnCalcFields = [this](TQelFields& fields) {
        fields.FieldByName("OpisRodzaju").SetAsString(ProgramParams.ReadAsString("KodPracy", Trim(fields.TextOf("INNY"))));
    };

    TypyTygodnia.BeforePost = [](TQelClientDataSet& ds) {
        if (Puste(ds, "NAZWA") || Puste(ds, "TYP"))
            throw Error("Brak nazwy/typu");
        // Type "K" needs a start date; for other types the date is cleared, so a row switched from
        // "K" to "D" does not keep the old one.
        if (Trim(ds.FieldByName("TYP").AsString()) == "K") {
            if (ds.FieldByName("OD_DNIA").IsNull())
                throw Error("Brak daty");
        } else if (!ds.FieldByName("OD_DNIA").IsNull())
            ds.FieldByName("OD_DNIA").Clear();
    };
    Swieta.BeforePost = [this](TQelClientDataSet& ds) {
        if (ds.FieldByName("DATA").IsNull() || Puste(ds, "NAZWA") || Puste(ds, "TYP"))
            throw Error("Niekompletny opis święta");
        // The lookup is limited to inserts because an edited row would find its own stored copy
        // and be refused.
        if (ds.State() == TDataSetState::dsInsert &&
            work_.Exists("SELECT FIRST 1 1 FROM SWIETA WHERE DATA = ?",
                         {Variant::FromDateTime(ds.FieldByName("DATA").AsDateTime())}))
            throw Error(kSwietoZajete);
    };
    RodzajePracy.BeforePost = [this](TQelClientDataSet& ds) {
        if (Puste(ds, "IDENT") || Puste(ds, "NAZWA") || Puste(ds, "INNY"))
            throw Error("Niekompletny opis rodzaju pracy");
        const std::string ident = Trim(ds.FieldByName("IDENT").AsString());
        if (ZawieraPolskieZnaki(ident))
            throw Error("Identyfikator rodzaju pracy nie może zawierać polskich znaków");
        // The identifier is looked up together with TYP, so the same identifier under another TYP
        // of this table is no clash.
        if (ds.State() == TDataSetState::dsInsert &&
            work_.Exists("SELECT FIRST 1 1 FROM SLOWNIKI_PLACOWE WHERE TYP = ? AND IDENT = ?",
                         {Variant(Trim(ds.FieldByName("TYP").AsString())), Variant(ident)}))
            throw Error(kIdentZajety);
    };
    RodzajeNieobecnosci.BeforePost = [this](TQelClientDataSet& ds) {
        if (Puste(ds, "IDENT") || Puste(ds, "NAZWA") || Puste(ds, "RODZAJ"))
            throw Error("Niekompletny opis rodzaju nieobecności");
        const std::string ident = Trim(ds.FieldByName("IDENT").AsString());
        if (ZawieraPolskieZnaki(ident))
            throw Error("Identyfikator rodzaju nieobecności nie może zawierać polskich znaków");
        // Here the identifier alone is looked up, without a type beside it.
        if (ds.State() == TDataSetState::dsInsert &&
            work_.Exists("SELECT FIRST 1 1 FROM RODZAJE_NIEOBECNOSCI WHERE IDENT = ?", {Variant(ident)}))
            throw Error(kIdentZajety);
    };
    // A new payroll code fills the settlement fields with its defaults.
    RodzajeNieobecnosci.AfterOpen = [](TQelClientDataSet& ds) {
        // The handler is set at each opening and reacts to a change of RODZAJ in new and existing
        // rows alike. TYP_DNI is overwritten every time, the other fields only when the new code
        // has a default for them. Capturing ds by reference works because the dataset owns the
        // field.
        ds.FieldByName("RODZAJ").SetOnChange([&ds](DataSetField& f) {
            const DomyslneNieobecnosci d = DomyslneRodzajuNieobecnosci(f.AsString());
            ds.FieldByName("TYP_DNI").SetAsString(d.TypDni);
            Ustaw(ds, "DNI_NIEPLATNE", d.DniNieplatne);
            Ustaw(ds, "DNI_NIEPLATNE_DO", d.DniNieplatneDo);
            Ustaw(ds, "DNI_FIRMA", d.DniFirma);
            Ustaw(ds, "DNI_FIRMA_50", d.DniFirma50);
            Ustaw(ds, "MIESIACE", d.Miesiace);
            if (d.Procent)
                ds.FieldByName("PROCENT").SetAsFloat(*d.Procent);
        });
    };
}

TdmSlownikiCzasuPracy::~TdmSlownikiCzasuPracy()
{
    // The datasets are listed in the constructor's order, so they line up with providers_ index by
    // index.
    ReleaseModule(system_, {&TypyTygodnia, &Swieta, &RodzajePracy, &RodzajeNieobecnosci, &query_}, providers_);
}

void TdmSlownikiCzasuPracy::TypyTygodniaOtwarcie()
{
    TypyTygodnia.Close();
    TypyTygodnia.CommandText = "SELECT * FROM Typy_tygodnia ORDER BY Nazwa";
    TypyTygodnia.Params = {};
    TypyTygodnia.Open();
    if (!TypyTygodnia.IsEmpty())
        return;
    // The key is taken before Append, so a failure here does not leave a half-filled row in the
    // dataset.
    const std::int64_t klucz = work_.NewKey("GET_UNIQUE_KEY_GEN", "Nie można nadać klucza nowemu typowi tygodnia");
    TypyTygodnia.Append();
    TypyTygodnia.FieldByName("KLUCZ").SetAsInteger(klucz);
    TypyTygodnia.FieldByName("NAZWA").SetAsString("Tydzień standardowy");
    TypyTygodnia.FieldByName("TYP").SetAsString("D");
    // BeforePost accepts this row as it is: name and type are set, and type "D" needs no OD_DNIA.
    work_.SaveRow(TypyTygodnia, nullptr, nullptr);
}

void TdmSlownikiCzasuPracy::TypyTygodniaAppend()
{
    // On an empty table the opening below first saves the standard week under a key of its own;
    // the key taken here goes to the appended row.
    const std::int64_t klucz = work_.NewKey("GET_UNIQUE_KEY_GEN", "Nie można nadać klucza nowemu typowi tygodnia");
    if (!TypyTygodnia.Active())
        TypyTygodniaOtwarcie();
    TypyTygodnia.Append();
    TypyTygodnia.FieldByName("KLUCZ").SetAsInteger(klucz);
    // With type "K" the row cannot be posted until OD_DNIA is filled in as well.
    TypyTygodnia.FieldByName("TYP").SetAsString("K");
}

bool TdmSlownikiCzasuPracy::TydzienStandardowy() const
{
    auto& ds = const_cast<TQelClientDataSet&>(TypyTygodnia);
    return ds.Active() && !ds.IsEmpty() && Trim(ds.FieldByName("TYP").AsString()) == "D";
}

// Only an edit is refused; TypyTygodniaOtwarcie saves its new "D" row by calling work_ directly.
void TdmSlownikiCzasuPracy::TypyTygodniaZapisz()
{
    // The standard week's name and type are fixed.
    if (TypyTygodnia.Active() && TypyTygodnia.State() == TDataSetState::dsEdit && TydzienStandardowy())
        throw Error("Tygodnia standardowego nie można zmieniać");
    work_.SaveRow(TypyTygodnia, nullptr, nullptr);
}

void TdmSlownikiCzasuPracy::TypyTygodniaAnuluj()
{
    if (TypyTygodnia.Active() && Editing(TypyTygodnia))
        TypyTygodnia.Cancel();
}

void TdmSlownikiCzasuPracy::TypyTygodniaUsun()
{
    if (!TypyTygodnia.Active() || TypyTygodnia.IsEmpty())
        return;
    if (TydzienStandardowy())
        throw Error("Tygodnia standardowego nie można usunąć");
    // Schedules refer to a week type by its KLUCZ, so a renamed type is still recognised as used.
    if (work_.Exists("SELECT FIRST 1 1 FROM GRAFIK_TYGODNIOWY WHERE TYP_TYGODNIA = ?",
                     {Variant(TypyTygodnia.FieldByName("KLUCZ").AsInteger())}))
        throw Error("Typ tygodnia jest wykorzystany w grafikach");
    work_.DeleteRow(TypyTygodnia);
}

void TdmSlownikiCzasuPracy::TypyTygodniaWyczysc()
{
    TypyTygodnia.Close();
}

void TdmSlownikiCzasuPracy::SwietaOtwarcie()
{
    Swieta.Close();
    Swieta.CommandText = "SELECT * FROM Swieta ORDER BY Data";
    Swieta.Params = {};
    Swieta.Open();
    Swieta.Last();
}

void TdmSlownikiCzasuPracy::SwietaAppend()
{
    if (!Swieta.Active())
        SwietaOtwarcie();
    Swieta.Append();
    // Today may already be a holiday; that is noticed only when the row is posted.
    Swieta.FieldByName("DATA").SetAsDateTime(Today());
    Swieta.FieldByName("TYP").SetAsString("S");
    Swieta.FieldByName("NAZWA").SetAsString("Święto");
}

void TdmSlownikiCzasuPracy::SwietaZapisz()
{
    // Another workstation can store the same date after the BeforePost lookup has passed; the key
    // name and message are given for that case.
    work_.SaveRow(Swieta, "PK_SWIETA", kSwietoZajete);
}

void TdmSlownikiCzasuPracy::SwietaAnuluj()
{
    if (Swieta.Active() && Editing(Swieta))
        Swieta.Cancel();
}

void TdmSlownikiCzasuPracy::SwietaUsun()
{
    if (Swieta.Active() && !Swieta.IsEmpty())
        work_.DeleteRow(Swieta);
}

void TdmSlownikiCzasuPracy::SwietaWyczysc()
{
    Swieta.Close();
}

void TdmSlownikiCzasuPracy::RodzajePracyOtwarcie()
{
    RodzajePracy.Close();
    RodzajePracy.CommandText = "SELECT * FROM Slowniki_placowe WHERE Typ = 'TDZ' ORDER BY Ident";
    RodzajePracy.Params = {};
    RodzajePracy.Open();
}

void TdmSlownikiCzasuPracy::RodzajePracyAppend()
{
    if (!RodzajePracy.Active())
        RodzajePracyOtwarcie();
    RodzajePracy.Append();
    // RodzajePracyOtwarcie selects by this type, so a row without it would vanish from the list at
    // the next opening.
    RodzajePracy.FieldByName("TYP").SetAsString("TDZ");
    RodzajePracy.FieldByName("INNY").SetAsString("E");
}

void TdmSlownikiCzasuPracy::RodzajePracyZapisz()
{
    work_.SaveRow(RodzajePracy, "PK_SLOWNIKI_PLACOWE", kIdentZajety);
}

void TdmSlownikiCzasuPracy::RodzajePracyAnuluj()
{
    if (RodzajePracy.Active() && Editing(RodzajePracy))
        RodzajePracy.Cancel();
}

void TdmSlownikiCzasuPracy::RodzajePracyUsun()
{
    if (!RodzajePracy.Active() || RodzajePracy.IsEmpty())
        return;
    // Duty definitions store the IDENT text, not a key, hence the comparison by trimmed
    // identifier.
    if (work_.Exists("SELECT FIRST 1 1 FROM DEF_DYZURU WHERE TYP_DYZURU = ?",
                     {Variant(Trim(RodzajePracy.FieldByName("IDENT").AsString()))}))
        throw Error("Opis rodzaju pracy występuje w grafikach pracy");
    work_.DeleteRow(RodzajePracy);
}

void TdmSlownikiCzasuPracy::RodzajePracyWyczysc()
{
    RodzajePracy.Close();
}

void TdmSlownikiCzasuPracy::RodzajeNieobecnosciOtwarcie()
{
    RodzajeNieobecnosci.Close();
    RodzajeNieobecnosci.CommandText = "SELECT * FROM Rodzaje_nieobecnosci ORDER BY Ident";
    RodzajeNieobecnosci.Params = {};
    RodzajeNieobecnosci.Open();
}

void TdmSlownikiCzasuPracy::RodzajeNieobecnosciAppend()
{
    if (!RodzajeNieobecnosci.Active())
        RodzajeNieobecnosciOtwarcie();
    // No starting values are set; the RODZAJ handler fills the settlement fields once a code is
    // chosen.
    RodzajeNieobecnosci.Append();
}

void TdmSlownikiCzasuPracy::RodzajeNieobecnosciZapisz()
{
    work_.SaveRow(RodzajeNieobecnosci, "PK_RODZAJE_NIEOBECNOSCI", kIdentZajety);
}

void TdmSlownikiCzasuPracy::RodzajeNieobecnosciAnuluj()
{
    if (RodzajeNieobecnosci.Active() && Editing(RodzajeNieobecnosci))
        RodzajeNieobecnosci.Cancel();
}

void TdmSlownikiCzasuPracy::RodzajeNieobecnosciUsun()
{
    if (!RodzajeNieobecnosci.Active() || RodzajeNieobecnosci.IsEmpty())
        return;
    if (work_.Exists("SELECT FIRST 1 1 FROM NIEOBECNOSCI WHERE TYP = ?",
                     {Variant(Trim(RodzajeNieobecnosci.FieldByName("IDENT").AsString()))}))
        throw Error("Występuje nieobecność usuwanego rodzaju");
    work_.DeleteRow(RodzajeNieobecnosci);
}

void TdmSlownikiCzasuPracy::RodzajeNieobecnosciWyczysc()
{
    RodzajeNieobecnosci.Close();
}

int TdmSlownikiCzasuPracy::RokOstatniegoSwieta()
{
    // MAX over an empty table yields null, which becomes year 0.
    const Variant ostatnie = work_.Value("SELECT MAX(data) FROM Swieta");
    if (ostatnie.IsNull())
        return 0;
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(ostatnie.AsDateTime(), rok, miesiac, dzien);
    return rok;
}

bool TdmSlownikiCzasuPracy::SwietaZdefiniowane(int rok)
{
    // One row is enough, so a single day off entered by hand also marks the year as defined.
    return work_.Value("SELECT COUNT(data) FROM Swieta WHERE data >= :pierwszy AND data <= :ostatni",
                       {Variant::FromDateTime(EncodeDate(rok, 1, 1)), Variant::FromDateTime(EncodeDate(rok, 12, 31))})
               .AsInteger() > 0;
}

void TdmSlownikiCzasuPracy::SprawdzRokDoGenerowania(int rok)
{
    if (SwietaZdefiniowane(rok))
        throw Error(kRokZajety);
}

void TdmSlownikiCzasuPracy::GenerujSwieta(int rok)
{
    SprawdzRokDoGenerowania(rok);
    if (!Swieta.Active())
        SwietaOtwarcie();
    // The inner handler turns a key clash into the refusal of the year; the outer one tidies the
    // dataset after any failure, the translated one included.
    try {
        try {
            work_.Run([&] {
                for (const SwietoRoku& s : SwietaRoku(rok)) {
                    Swieta.Append();
                    Swieta.FieldByName("DATA").SetAsDateTime(s.Data);
                    Swieta.FieldByName("NAZWA").SetAsString(s.Nazwa);
                    Swieta.FieldByName("TYP").SetAsString("S");
                    Swieta.Post();
                }
                // The posted rows are sent together inside one transaction, with no error
                // tolerated, so the year is written whole or not at all.
                Swieta.ApplyUpdates(0);
            });
        } catch (const std::exception& e) {
            // Another workstation wrote a holiday of the year meanwhile.
            if (ViolatedConstraint(e) == "PK_SWIETA")
                throw Error(kRokZajety);
            throw;
        }
    } catch (...) {
        // A row still being entered must be cancelled before the posted but unsent rows are
        // dropped.
        if (Editing(Swieta))
            Swieta.Cancel();
        Swieta.CancelUpdates();
        SwietaOtwarcie();
        throw;
    }
    // New rows were appended at the end; reopening puts them in date order, which matters when the
    // year lies before others already stored.
    SwietaOtwarcie();
}

} // namespace qel
