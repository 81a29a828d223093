/*
 * Keeps one patient as the current row of Pacjenci and holds that patient's phones, clinic
 * entries, extra entitlements and EWUS replies in separate datasets tied to it by klucz_. The
 * constructor gives each dataset its provider and installs the event handlers, through which most
 * of the work runs: field changes complete other fields, posts are checked, phone changes rewrite
 * the summary in the patient row. Changes pass through two stages: Post runs the checks and their
 * questions, then Apply sends the change log to the database in a transaction. Lookups use three
 * separate query datasets, so a calculation does not disturb a statement running elsewhere in the
 * module.
 */
#include "dPacjenci.h"
#include "QelDataSetProvider.h"

#include "QelContact.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebirdErrors.h"
#include "QelIdentyfikatory.h"
#include "PodmiotyNazwy.h"
#include "QelParamList.h"
#include "QelPodmioty.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterChecks.h"
#include "dKodyTerytorialne.h"

#include <iterator>
#include <optional>
#include <utility>

namespace qel {

// ------------------------------------------------------------ neighbours

std::string PatientNeighbourServices::TestNFZPacjenta(TQelFields&) { return {}; }
// With a query dataset set, the check runs on that dataset; without one it falls back to the free
// function that needs none. TdmPacjenci always sets its servicesQuery_ on the default services.
bool PatientNeighbourServices::TestUsunieciaPodmiotu(const std::string& typ, std::int64_t klucz,
                                                     const std::string& nazwa, std::string& komunikat)
{
    return query_ ? qel::TestUsunieciaPodmiotu(*query_, typ, klucz, nazwa, komunikat)
                  : qel::TestUsunieciaPodmiotu(typ, klucz, nazwa, komunikat);
}
std::string PatientNeighbourServices::NazwaPodmiotu(const std::string& typ, std::int64_t klucz)
{
    std::string nazwa;
    if (query_)
        nazwa = NazwaPodmiotuWZapytaniu(*query_, typ, klucz);
    else
        qel::NazwaPodmiotu(typ, klucz, nazwa);
    return nazwa;
}
// Default answers for a program that supplies no services of its own: no patient counts as sent,
// and the membership number is empty.
bool PatientNeighbourServices::PatientSentToNfz(std::int64_t) { return false; }
std::string PatientNeighbourServices::MembershipNumber(std::int64_t) { return {}; }

namespace {

// These names are compared with the constraint reported in a database error, so they must stay
// equal to the index names in the database. Otherwise the user gets the raw error instead of the
// message about a duplicate number.
constexpr const char* kNumberIndex = "UQ_PACJENCI_NUMER";
constexpr const char* kClinicNumberIndex = "UQ_PACJENCIPORADNI_NUMER";

// Turns a declined question into SilentAbort. Thrown from a before-delete handler, it stops the
// deletion before the row is touched.
bool Silent(bool answer)
{
    if (!answer)
        throw SilentAbort();
    return true;
}

// The first characters (not bytes) of a UTF-8 text.
std::string FirstChars(const std::string& text, std::size_t count)
{
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && n < count; ++n) {
        ++i;
        // Bytes of the form 10xxxxxx continue a character, so they are taken along with its first
        // byte. For "Łódź" and count 2, i goes 1, 2, 3, 4 and the result is the four bytes of
        // "Łó"; a plain byte cut could split a letter.
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text.substr(0, i);
}

// Returns the first usable number in row order, normalized, or an empty text when the dataset is
// closed or nothing fits. The two flags are read differently: a phone is skipped as outdated only
// when AKTUALNY is "N", so an empty value still counts, while an SMS phone needs SMSY to be
// exactly "T".
std::string FirstPhone(TQelClientDataSet& phones, bool smsOnly)
{
    if (!phones.Active())
        return {};
    const int telefon = phones.FieldIndex("TELEFON");
    const int aktualny = phones.FieldIndex("AKTUALNY");
    const int smsy = phones.FieldIndex("SMSY");
    for (int i = 0; i < phones.RecordCount(); ++i) {
        if (phones.ValueAt(i, aktualny).AsString() == "N")
            continue;
        if (smsOnly && phones.ValueAt(i, smsy).AsString() != "T")
            continue;
        const std::string n = NormalizePhoneNumber(phones.ValueAt(i, telefon).AsString());
        if (!n.empty() && IsPhoneNumber(n))
            return n;
    }
    return {};
}

} // namespace

// ------------------------------------------------------------ module

TdmPacjenci::TdmPacjenci(TdmSystem& system, PatientProgramContext context)
    : system_(system), context_(std::move(context))
{
    RegisterRowChangedWords("PACJENCI", "Dane pacjenta zostały zmienione lub usunięte");
    try {
        // The slots exist and are null before the first Prepare, which writes the provider
        // straight into its slot. The order of the indexes matters: slot 0 is the provider of
        // Pacjenci, and DefineCalcFields relies on that.
        providers_.resize(8, nullptr);
        Prepare(Pacjenci, "Pacjenci", "Pacjenci", providers_[0]);
        Prepare(TelefonyPacjenta, "TelefonyPacjenta", "Telefony", providers_[1]);
        Prepare(PacjenciPoradni, "PacjenciPoradni", "PacjenciPoradni", providers_[2]);
        Prepare(UprawnieniaDodPacjenta, "UprawnieniaDodPacjenta", "Uprawnienia_dodatkowe", providers_[3]);
        Prepare(Odpowiedzi_EWUS, "Odpowiedzi_EWUS", "ODPOWIEDZI_EWUS", providers_[4]);
        Prepare(query_, "Zapytanie", "", providers_[5]);
        Prepare(calcQuery_, "ZapytanieWyliczen", "", providers_[6]);
        Prepare(servicesQuery_, "ZapytanieSasiadow", "", providers_[7]);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the providers
        // created so far have to be released here.
        for (TQelSqlProvider*& p : providers_)
            system_.FreeProvider(p);
        throw;
    }

    // The default services get a dataset of their own because calculated fields call them, for
    // example for the clinic name, possibly while query_ or calcQuery_ is in use.
    defaultServices_.SetQuery(&servicesQuery_);
    Pacjenci.SavePostDataToLog = true;
    Pacjenci.PostDataLogKey = "Klucz";
    Pacjenci.SaveUserDataOnChanges = true;
    DefineCalcFields();
    Pacjenci.QelDictionaryList = {"ZWROT_GRZECZN=ZwrotyGrzecznosciowe", "TYPDOWODU=TypDowodu", "PLEC=Plec",
                                  "CUDZTYP=DokumentyCudzoziemcow", "CUDZTYP2=TypyCudzoziemcow",
                                  "ADRPANSTWO=DokUbezp_Panstwa", "UBEZPIECZENIE=RodzajUbezpieczenia",
                                  "KASACHORYCH=KasyChorych", "STARAKCH=KasyChorych", "UPRAWNIENIE_PO=Uprawnienia_PO",
                                  "NIESPRAWNOSCTYP=Niepelnosprawnosc", "DPSLUBDOMDZIECKA=DPSLubDomDziecka",
                                  "NAUKA=TypUcznia"};
    UprawnieniaDodPacjenta.QelDictionaryList = {"UPRAWNIENIE_PO=Uprawnienia_PO"};

    // Further personal data: fields from the layout, then bound to DANE.
    PacjenciMemo.Name = "PacjenciMemo";
    PacjenciMemo.QelMemoStructure = PatientMemoStructure();
    PacjenciMemo.QelCreateRecordFields();
    PacjenciMemo.QelDictionaryList = {"StanCywilny=StanCywilny", "Wyksztalcenie=Wyksztalcenie",
                                      "GrupaKrwi=GrupyKrwi", "Firma=FirmyUbezpieczeniowe"};
    // Every dental field of the layout shares one dictionary, except the fields whose names start
    // with Uzebienie_Uwagi. The field name is the part before the first semicolon, so a line that
    // starts with "ABC;" and contains ";Stomatologia;" adds "ABC=Uzebienie".
    for (const std::string& line : PacjenciMemo.QelMemoStructure)
        if (line.find(";Stomatologia;") != std::string::npos && line.rfind("Uzebienie_Uwagi", 0) != 0)
            PacjenciMemo.QelDictionaryList.push_back(line.substr(0, line.find(';')) + "=Uzebienie");
    PacjenciMemo.SetDataSource(&Pacjenci);
    PacjenciMemo.SetDataField("DANE");

    Pacjenci.OnNewRecord = [this](TQelClientDataSet&) { PacjenciNewRecord(); };
    // Remembers, before anything is changed, whether a date of death was already entered and which
    // PESEL the row had. After this point the dataset fields show the edited values.
    Pacjenci.AfterEdit = [this](TQelClientDataSet& ds) {
        FJestZgon = FieldDate(ds, "DATAZGONU") > 0;
        FStaryPesel = Trim(FieldText(ds, "PESEL"));
    };
    Odpowiedzi_EWUS.AfterOpen = [this](TQelClientDataSet& ds) { ApplyDateFormats(ds); };
    PacjenciPoradni.AfterOpen = Odpowiedzi_EWUS.AfterOpen;
    // With details on demand, a move to another row only closes them, so rows of the previous
    // patient never stay beside the new one. Otherwise they are read again for the new row. klucz_
    // follows the row only in browse state; during an insert it keeps the key already set for the
    // new patient.
    Pacjenci.AfterScroll = [this](TQelClientDataSet&) {
        if (SzczegolyNaZadanie)
            ZamknijSzczegoly();
        else if (SynchronizacjaTelefonow) {
            // The details follow the row a list moved to.
            if (!Pacjenci.IsEmpty() && Pacjenci.State() == TDataSetState::dsBrowse)
                klucz_ = Pacjenci.FieldByName("KLUCZ").AsInteger();
            PodlaczTelefonyPacjenta();
        }
    };
    Pacjenci.AfterClose = [this](TQelClientDataSet&) {
        if (SynchronizacjaTelefonow)
            TelefonyPacjenta.Close();
        Odpowiedzi_EWUS.Close();
        PacjenciPoradni.Close();
    };
    Pacjenci.BeforePost = [this](TQelClientDataSet&) { PacjenciBeforePost(); };
    Pacjenci.BeforeDelete = [this](TQelClientDataSet&) { DeletePatientDetails(); };
    Pacjenci.OnQelDataSetDataTest = [this](TQelClientDataSet&, TQelFields& fields, TQelDataTestMode mode,
                                           std::string& message) {
        // The posting test runs inside the before-post sequence, in its place.
        if (mode == TQelDataTestMode::qeltmBeforePost)
            return TQelDataTestResult::qeldtOK;
        return TestDanychPacjenta(fields, mode, message);
    };

    // Handlers of fields are kept by name; the fields exist once open.
    Pacjenci.AfterOpen = [this](TQelClientDataSet& ds) {
        ApplyDateFormats(ds);
        // While data is being imported the sex stays as delivered; it is completed from the first
        // name and PESEL only for typed data.
        ds.FieldByName("IMIE").SetOnChange([this](DataSetField&) {
            if (State("STAN", "IMPORT") || ImportZZewnatrz)
                return;
            UzupelnijPlec(Pacjenci.FieldByName("IMIE"), Pacjenci.FieldByName("PESEL"),
                          Pacjenci.FieldByName("PLEC"));
        });
        // Only the import state stops this handler; with ImportZZewnatrz set it still runs. A
        // birth date already present is left alone by CompleteBirthDate.
        ds.FieldByName("PESEL").SetOnChange([this](DataSetField&) {
            if (!State("STAN", "IMPORT"))
                CompleteBirthDate();
        });
        // A town typed by hand never keeps the city code of another one; the
        // city look-up writes the code after the name.
        ds.FieldByName("ADRMIEJSCOWOSC").SetOnChange([this](DataSetField&) {
            if (State("STAN", "IMPORT") || ImportZZewnatrz)
                return;
            if (!Pacjenci.FieldByName("ADRKOD_MIASTA").IsNull())
                Pacjenci.FieldByName("ADRKOD_MIASTA").Clear();
        });
        // The insurer is kept only for insurance kind "B". Changing to any other kind clears it,
        // so a code from the earlier choice is not saved along.
        ds.FieldByName("UBEZPIECZENIE").SetOnChange([this](DataSetField& f) {
            if (f.AsString() != "B" && !Pacjenci.FieldByName("UBEZPIECZYCIEL").IsNull())
                Pacjenci.FieldByName("UBEZPIECZYCIEL").Clear();
        });
        if (!PoOtwarciuPacjenta)
            return;
        // An exception from the caller's hook does not make opening the patient fail; the hook is
        // dropped instead and is not called again until someone sets it anew.
        try {
            PoOtwarciuPacjenta(ds);
        } catch (...) {
            PoOtwarciuPacjenta = nullptr;
        }
    };

    // The row is tied to klucz_ and marked "C", the same pair of conditions OtworzTelefonyPacjenta
    // reads by. A phone added with klucz_ out of step with the shown patient would land under
    // another owner.
    TelefonyPacjenta.OnNewRecord = [this](TQelClientDataSet& ds) {
        ds.FieldByName("KLUCZ").SetAsInteger(NextValue("GEN_TELEFONY"));
        ds.FieldByName("TYPDOTYCZY").SetAsString("C");
        ds.FieldByName("DOTYCZY").SetAsInteger(klucz_);
        if (Variable("Wskazniki", "NowyTelDoSMS"))
            ds.FieldByName("SMSY").SetAsString("T");
    };
    TelefonyPacjenta.BeforeDelete = [](TQelClientDataSet&) { Silent(AskYesNo("Czy usunąć telefon ?")); };
    TelefonyPacjenta.BeforePost = [this](TQelClientDataSet&) { TelefonBeforePost(); };
    // A phone is written to the database as soon as it is posted, without waiting for the patient
    // to be saved. The summary is refreshed after Apply, so a failed write does not reach the
    // patient row. Deletion shares this handler.
    TelefonyPacjenta.AfterPost = [this](TQelClientDataSet& ds) {
        Apply(ds);
        RefreshPhoneSummary();
    };
    TelefonyPacjenta.AfterDelete = TelefonyPacjenta.AfterPost;

    PacjenciPoradni.OnNewRecord = [this](TQelClientDataSet& ds) {
        ds.FieldByName("PACJENT").SetAsInteger(klucz_);
        // The clinic is filled in only for the program that also lists entries by clinic, so the
        // new row matches the condition its list is read with.
        if (context_.ProgramId == "DOZODOR")
            ds.FieldByName("ZAKLAD").SetAsInteger(Zaklad);
        ds.FieldByName("REJESTRACJA").SetAsDateTime(Today());
    };
    PacjenciPoradni.BeforePost = [this](TQelClientDataSet&) { PoradniaBeforePost(); };
    PacjenciPoradni.OnCalcFields = [this](TQelFields& f) {
        const std::int64_t zaklad = f.FieldByName("ZAKLAD").AsInteger();
        f.FieldByName("OpisZakladu").SetAsString(zaklad > 0 ? Services().NazwaPodmiotu("M", zaklad) : "");
    };

    UprawnieniaDodPacjenta.OnNewRecord = [this](TQelClientDataSet& ds) {
        ds.FieldByName("KLUCZ").SetAsInteger(NewKey());
        ds.FieldByName("PACJENT").SetAsInteger(klucz_);
    };
    UprawnieniaDodPacjenta.BeforeDelete = [](TQelClientDataSet&) {
        Silent(AskYesNo("Czy usunąć dodatkowe uprawnienie ?"));
    };
    UprawnieniaDodPacjenta.BeforePost = [this](TQelClientDataSet&) { UprawnienieBeforePost(); };
    UprawnieniaDodPacjenta.AfterPost = [this](TQelClientDataSet& ds) {
        Apply(ds);
        RefreshPhoneSummary();
    };
    UprawnieniaDodPacjenta.AfterDelete = UprawnieniaDodPacjenta.AfterPost;
    UprawnieniaDodPacjenta.OnCalcFields = [this](TQelFields& f) {
        const std::string code = f.FieldByName("UPRAWNIENIE_PO").AsString();
        f.FieldByName("OpisUprawnienia")
            .SetAsString(context_.Params && !code.empty() ? context_.Params->ReadAsString("Uprawnienia_PO", code) : "");
    };
    PacjenciPoradni.AddField("OpisZakladu", TFieldType::ftString, 80, TFieldKind::fkCalculated);
    UprawnieniaDodPacjenta.AddField("OpisUprawnienia", TFieldType::ftString, 200, TFieldKind::fkCalculated);
    PrzygotujDaneDodatkowe();
    PrzygotujKarty();
    PrzygotujOdpowiedziEWUS();
}

TdmPacjenci::~TdmPacjenci()
{
    ZwolnijKarty();
    ZwolnijDaneDodatkowe();
    PacjenciMemo.Close();
    PacjenciMemo.SetDataSource(nullptr);
    for (TQelClientDataSet* ds : {static_cast<TQelClientDataSet*>(&Pacjenci), &TelefonyPacjenta, &PacjenciPoradni,
                                  &UprawnieniaDodPacjenta, &Odpowiedzi_EWUS, &query_, &calcQuery_, &servicesQuery_}) {
        // Closing Pacjenci would otherwise run its AfterClose handler, which closes other datasets
        // in the middle of this loop. Each dataset is also detached from its provider before the
        // providers are freed below.
        ds->AfterClose = nullptr;
        ds->Close();
        ds->SetProvider(nullptr);
    }
    territorial_.reset();
    for (TQelSqlProvider*& p : providers_)
        system_.FreeProvider(p);
}

void TdmPacjenci::Prepare(TQelClientDataSet& ds, const std::string& name, const std::string& table,
                          TQelSqlProvider*& provider)
{
    // The provider is stored in the caller's slot first, so the constructor's cleanup finds it
    // even if a later step here throws. The query datasets pass an empty table name and get no
    // update target.
    provider = system_.NewProvider();
    ds.Name = name;
    ds.SetProvider(provider);
    ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    if (!table.empty()) {
        ds.TableName = table;
        ds.UpdateTableName = table;
    }
}

void TdmPacjenci::DefineCalcFields()
{
    for (const PatientCalcField& c : PatientCalcFields())
        Pacjenci.AddField(c.Name, c.Type, c.Size, TFieldKind::fkCalculated);
    Pacjenci.FieldDefByName("Zl_na_kiedy").DisplayFormat = "dd-mm-yyyy hh:nn";
    Pacjenci.FieldDefByName("Zl_na_kiedy_bez_godz").DisplayFormat = "dd-mm-yyyy";
    Pacjenci.FieldDefByName("Zl_na_kiedy_godz").DisplayFormat = "hh:nn";
    Pacjenci.SetQelCalcDependency(PatientCalcDependency());
    Pacjenci.QelCalcMode = TQelCalcMode::qelcmOnBoth;
    Pacjenci.QelRemoteCalcCount = 20;
    Pacjenci.OnCalcFields = [this](TQelFields& f) {
        // The territorial codes module is created at the first calculation with the medical state
        // set, then kept for the life of this object. Until then the context carries a null
        // pointer.
        if (!territorial_ && Pacjenci.GetQelDataSetCustomState().ReadAsBoolean("STAN", "MEDYCZNE", false))
            territorial_ = std::make_unique<TdmKodyTerytorialne>(system_, context_.Params);
        PatientCalcContext c;
        c.Query = &calcQuery_;
        c.Params = context_.Params;
        c.Variables = context_.Variables;
        c.Formats = context_.Formats;
        c.Services = &Services();
        c.Identifiers = context_.Identifiers;
        c.Territorial = territorial_.get();
        c.Today = CalcToday;
        WyliczPolaPacjenta(f, c);
        // Splits the order time into two fields for separate display: a value of 14:30 on some day
        // gives that day in one and 14:30 in the other. A missing time puts 0 in both.
        if (TQelField* kiedy = f.FindField("Zl_na_kiedy")) {
            const TDateTime v = kiedy->IsNull() ? 0 : kiedy->AsDateTime();
            f.FieldByName("Zl_na_kiedy_bez_godz").SetAsDateTime(v == 0 ? 0 : DateOf(v));
            f.FieldByName("Zl_na_kiedy_godz").SetAsDateTime(v == 0 ? 0 : TimeOf(v));
        }
    };
    // The same routine serves the provider side.
    providers_[0]->OnCalcFields = Pacjenci.OnCalcFields;
}

void TdmPacjenci::ApplyDateFormats(TQelClientDataSet& ds)
{
    UstawFormatDaty(ds, context_.Formats ? context_.Formats->ReadAsString("Display", "DateFormat") : std::string());
}

// Services supplied by the program take precedence; the defaults answer only when there are none.
PatientNeighbourServices& TdmPacjenci::Services()
{
    return context_.Services ? *context_.Services : defaultServices_;
}

bool TdmPacjenci::State(const std::string& section, const std::string& key)
{
    return Pacjenci.GetQelDataSetCustomState().ReadAsBoolean(section, key, false);
}

// Without program variables the caller's default is returned, so the module also works when none
// are supplied.
bool TdmPacjenci::Variable(const std::string& section, const std::string& key, bool def) const
{
    return context_.Variables ? context_.Variables->ReadAsBoolean(section, key, def) : def;
}

// The values are bound to the question marks in order. For Pacjenci the Close also runs
// AfterClose, so its details are closed before the new statement is read.
void TdmPacjenci::Reopen(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params)
{
    ds.Close();
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

// Draws the key from the procedure DAJ_PACJENTA, which serves both patients and extra
// entitlements. query_ is closed again at once because the other helpers share it.
std::int64_t TdmPacjenci::NewKey()
{
    const std::int64_t key = query_.QuickExecSQL("SELECT KLUCZ FROM DAJ_PACJENTA", "KLUCZ")->AsInteger();
    query_.Close();
    return key;
}

// A Firebird sequence is not rolled back with a transaction, so a row that is cancelled later
// leaves a gap in the numbers. Nothing may rely on them being consecutive.
std::int64_t TdmPacjenci::NextValue(const std::string& sequence)
{
    // The name is one of this module's own sequences, never outside input.
    const std::int64_t v =
        query_.QuickExecSQL("SELECT NEXT VALUE FOR " + sequence + " AS V FROM RDB$DATABASE", "V")->AsInteger();
    query_.Close();
    return v;
}

void TdmPacjenci::Apply(TQelClientDataSet& ds)
{
    // With nothing posted, no transaction is started.
    if (ds.ChangeCount() == 0)
        return;
    try {
        // Its own transaction, or the one of the operation it is part of.
        system_.RunTransaction([&] { ds.ApplyUpdates(0); });
    } catch (const Error& e) {
        if (ViolatedConstraint(e) == kClinicNumberIndex)
            throw Error("Istnieje już podany numer pacjenta poradni");
        throw;
    }
    // Reached only after the updates went through. When they fail, the change log keeps the posted
    // changes, so the caller can try again or cancel them.
    ds.MergeChangeLog();
}

void TdmPacjenci::ApplyPacjenci()
{
    // The patient number is handled here and not in Apply because the message quotes NUMER from
    // the patient row. Other errors pass on unchanged.
    try {
        Apply(Pacjenci);
    } catch (const Error& e) {
        // A number drawn at the same time by another workstation.
        if (ViolatedConstraint(e) == kNumberIndex)
            throw Error("Istnieje już numer : " + Trim(FieldText(Pacjenci, "NUMER")));
        throw;
    }
}

// ------------------------------------------------------------ current patient

void TdmPacjenci::SetKluczPacjenta(std::int64_t klucz)
{
    // Key 0 asks for a new patient. Say NewKey gives 5012: the SELECT for 5012 finds no row and
    // opens an empty dataset with the right fields, then Append adds the row and KLUCZ is set to
    // 5012.
    const bool fresh = klucz == 0;
    if (fresh)
        klucz = NewKey();
    // A row still being inserted does not count as open, so it is dropped and the dataset read
    // again. For a stored patient already open under the same key nothing is reread, and an edit
    // in progress survives.
    const bool open = Pacjenci.Active() && !Pacjenci.IsEmpty() && Pacjenci.State() != TDataSetState::dsInsert;
    if (!open || Pacjenci.FieldByName("KLUCZ").AsInteger() != klucz) {
        // Set before the dataset is closed and reopened, because the handlers that fire meanwhile
        // use klucz_ to find the details.
        klucz_ = klucz;
        Pacjenci.Close();
        PolaZlecenJakoDane({});
        Reopen(Pacjenci, "SELECT * FROM Pacjenci WHERE klucz = ?", {Variant(klucz)});
    }
    klucz_ = klucz;
    if (fresh) {
        Pacjenci.Append();
        Pacjenci.FieldByName("KLUCZ").SetAsInteger(klucz);
    }
}

void TdmPacjenci::PacjenciOtworz(const std::string& peselLubNumer, const std::string& rodzaj)
{
    Pacjenci.Close();
    PolaZlecenJakoDane({});
    // The detail sets follow the patient found, never the one before: none
    // is opened while the row is read, and they are opened for its key.
    klucz_ = 0;
    // NUMER has no index of its own: the condition on UPPER(numer) walks
    // IX_PACJENCI_NUMER_UPPER, so a look-up does not read the whole table,
    // and the exact comparison keeps the rows the same.
    if (rodzaj == "P")
        Reopen(Pacjenci, "SELECT * FROM Pacjenci WHERE pesel = ?", {Variant(peselLubNumer)});
    else
        Reopen(Pacjenci, "SELECT * FROM Pacjenci WHERE UPPER(numer) = UPPER(?) AND numer = ?",
               {Variant(peselLubNumer), Variant(peselLubNumer)});
    // When nobody is found klucz_ stays 0, and the details remain closed.
    klucz_ = Pacjenci.IsEmpty() ? 0 : Pacjenci.FieldByName("KLUCZ").AsInteger();
    if (klucz_ > 0 && SynchronizacjaTelefonow && !SzczegolyNaZadanie)
        PodlaczTelefonyPacjenta();
}

// Fills only a missing date, where 0 counts as missing, and never overwrites one that was entered.
// It also runs before the post, which covers rows whose PESEL was set while the change handler was
// switched off.
void TdmPacjenci::CompleteBirthDate()
{
    DataSetField& data = Pacjenci.FieldByName("DATAURODZENIA");
    const std::string pesel = Trim(FieldText(Pacjenci, "PESEL"));
    if ((data.IsNull() || data.AsDateTime() == 0) && !pesel.empty())
        data.SetAsDateTime(DataUrodzeniaZPeselu(pesel));
}

void TdmPacjenci::PacjenciPrzedZapisem()
{
    if (!Editing(Pacjenci))
        return;
    // Post ends the insert state, so the fact that the patient is new is kept in pendingInsert_
    // for the PacjenciZapisz that follows. Calling this first lets a caller get the checks and
    // questions over with before it opens a transaction.
    pendingInsert_ = Pacjenci.State() == TDataSetState::dsInsert;
    CompleteBirthDate();
    Pacjenci.Post();
}

void TdmPacjenci::PacjenciZapisz()
{
    const bool inserting = Pacjenci.State() == TDataSetState::dsInsert || std::exchange(pendingInsert_, false);
    if (Editing(Pacjenci)) {
        CompleteBirthDate();
        Pacjenci.Post();   // the checks and their questions, before the transaction
    }
    // The date is taken out and cleared in one step, so a later save does not close the
    // declarations a second time. Closing them shares the transaction with the patient's update:
    // both are stored or neither is.
    const std::optional<TDateTime> closeDeclarations = std::exchange(closeDeclarationsAt_, std::nullopt);
    system_.RunTransaction([&] {
        if (closeDeclarations)
            Services().CloseDeclarationsAt(Pacjenci.FieldByName("KLUCZ").AsInteger(), *closeDeclarations);
        if (Pacjenci.Active())
            ApplyPacjenci();
    });
    lastSaved_ = true;
    // A patient just added has no details loaded yet, so they are connected to the new key here,
    // or closed when they are read on demand.
    if (inserting && SzczegolyNaZadanie)
        ZamknijSzczegoly();
    else if (inserting && SynchronizacjaTelefonow)
        PodlaczTelefonyPacjenta();
}

void TdmPacjenci::PacjenciAnuluj()
{
    if (!Editing(Pacjenci))
        return;
    // The state has to be read before Cancel, which ends it. A cancelled insert leaves no patient
    // to show, so the dataset is closed and klucz_ goes to 0; a cancelled edit keeps the patient
    // open.
    const bool inserting = Pacjenci.State() == TDataSetState::dsInsert;
    pendingInsert_ = false;
    Pacjenci.Cancel();
    closeDeclarationsAt_.reset();
    lastSaved_ = false;
    if (inserting) {
        Pacjenci.Close();
        klucz_ = 0;
    }
}

void TdmPacjenci::PacjenciUsun()
{
    try {
        // The detail rows (before-delete) and the patient go together.
        system_.RunTransaction([&] {
            // Delete triggers BeforeDelete, where the detail rows are removed by direct
            // statements. It must therefore stay inside this transaction, or a failure in
            // ApplyPacjenci would leave the patient without details.
            Pacjenci.Delete();
            ApplyPacjenci();
        });
    } catch (...) {
        // The rollback covers only the database; the row removed from the dataset in memory is
        // brought back here.
        Pacjenci.CancelUpdates();
        throw;
    }
    Pacjenci.Close();
    klucz_ = 0;
}

void TdmPacjenci::PoradniaZapisz()
{
    // Unlike phones and entitlements, clinic entries have no after-post handler that sends them,
    // so the posted changes wait for this call.
    if (Editing(PacjenciPoradni))
        PacjenciPoradni.Post();
    if (PacjenciPoradni.Active())
        Apply(PacjenciPoradni);
}

void TdmPacjenci::PoradniaAnuluj()
{
    if (Editing(PacjenciPoradni))
        PacjenciPoradni.Cancel();
}

namespace {
// The two lists are paired by position: index 2 copies ADRMIEJSCOWOSC to MSZMIEJSCOWOSC. A column
// added to one must be added at the same place in the other.
constexpr const char* kAdresZameldowania[] = {"ADRKODTERYT", "ADRKODPOCZTOWY", "ADRMIEJSCOWOSC",
                                              "ADRULICA",    "ADRDOM",         "ADRLOKAL"};
constexpr const char* kAdresZamieszkania[] = {"MSZKODTERYT", "MSZKODPOCZTOWY", "MSZMIEJSCOWOSC",
                                              "MSZULICA",    "MSZDOM",         "MSZLOKAL"};
} // namespace

void TdmPacjenci::PrzepiszZameldowanieDoZamieszkania()
{
    // An empty dataset is accepted while a row is being edited, since that row is the new patient.
    // The copy changes only the edited row; saving is left to the caller.
    if (!Pacjenci.Active() || (Pacjenci.IsEmpty() && !Editing(Pacjenci)))
        return;
    if (!Editing(Pacjenci))
        Pacjenci.Edit();
    // The views follow once, after the last copy.
    Pacjenci.DisableControls();
    try {
        for (std::size_t i = 0; i < std::size(kAdresZameldowania); ++i) {
            const Variant wartosc = Pacjenci.FieldByName(kAdresZameldowania[i]).Value();
            // Values are copied as they are, nulls included, so an empty part of the registered
            // address also empties its counterpart.
            Pacjenci.FieldByName(kAdresZamieszkania[i]).SetValue(wartosc);
        }
    } catch (...) {
        Pacjenci.EnableControls();
        throw;
    }
    Pacjenci.EnableControls();
}

void TdmPacjenci::WyczyscZamieszkanie()
{
    if (!Pacjenci.Active() || (Pacjenci.IsEmpty() && !Editing(Pacjenci)))
        return;
    if (!Editing(Pacjenci))
        Pacjenci.Edit();
    // Each path out must reach EnableControls, since the views stay frozen until it is called.
    Pacjenci.DisableControls();
    try {
        for (const char* name : kAdresZamieszkania)
            Pacjenci.FieldByName(name).Clear();
    } catch (...) {
        Pacjenci.EnableControls();
        throw;
    }
    Pacjenci.EnableControls();
}

void TdmPacjenci::PacjenciWyczysc()
{
    pendingInsert_ = false;
    Pacjenci.Close();
    klucz_ = 0;
}

bool TdmPacjenci::TableExists(const std::string& table)
{
    return RegisterTableExists(query_, table);
}

void TdmPacjenci::DeletePatientDetails()
{
    const Variant key(Pacjenci.FieldByName("KLUCZ").AsInteger());
    // Telefony holds phones of several kinds of owners, so the type must be part of the condition.
    // By number alone, the phones of another owner with the same key would go too.
    query_.QuickExecSQL("DELETE FROM Telefony WHERE TypDotyczy = 'C' AND Dotyczy = ?", std::string(), {key});
    query_.QuickExecSQL("DELETE FROM PacjenciPoradni WHERE Pacjent = ?", std::string(), {key});
    query_.QuickExecSQL("DELETE FROM UPRAWNIENIA_DODATKOWE WHERE Pacjent = ?", std::string(), {key});
    // Mailings and fetched messages belong to the online services, which an
    // installation may not have.
    if (TableExists("WYSYLKI_PACJENTA"))
        query_.QuickExecSQL("DELETE FROM WYSYLKI_PACJENTA WHERE Pacjent = ?", std::string(), {key});
    if (TableExists("POBRANE_SMS"))
        query_.QuickExecSQL("DELETE FROM POBRANE_SMS WHERE Pacjent = ?", std::string(), {key});
}

// ------------------------------------------------------------ details

void TdmPacjenci::OtworzTelefonyPacjenta()
{
    TelefonyPacjenta.Close();
    if (klucz_ > 0)
        Reopen(TelefonyPacjenta, "SELECT * FROM Telefony WHERE TypDotyczy = 'C' AND dotyczy = ?", {Variant(klucz_)});
}

void TdmPacjenci::ZamknijSzczegoly()
{
    TelefonyPacjenta.Close();
    Odpowiedzi_EWUS.Close();
    PacjenciPoradni.Close();
    UprawnieniaDodPacjenta.Close();
}

void TdmPacjenci::PodlaczTelefonyPacjenta()
{
    OtworzTelefonyPacjenta();
    Odpowiedzi_EWUS.Close();
    PacjenciPoradni.Close();
    UprawnieniaDodPacjenta.Close();
    if (klucz_ <= 0)
        return;
    Reopen(UprawnieniaDodPacjenta, "SELECT * FROM Uprawnienia_dodatkowe WHERE pacjent = ?", {Variant(klucz_)});
    UprawnieniaDodPacjenta.Last();
    Reopen(Odpowiedzi_EWUS, "SELECT * FROM ODPOWIEDZI_EWUS WHERE pacjent = ? ORDER BY Data_cwu", {Variant(klucz_)});
    // The replies are sorted by Data_cwu, so the last row is the latest check.
    Odpowiedzi_EWUS.Last();
    // One program sees only the entries of its current clinic, the other those of all clinics. In
    // other programs, or with no clinic chosen in the first, the dataset stays closed.
    if (context_.ProgramId == "DOZODOR" && Zaklad > 0)
        Reopen(PacjenciPoradni, "SELECT * FROM PacjenciPoradni WHERE pacjent = ? AND zaklad = ?",
               {Variant(klucz_), Variant(Zaklad)});
    else if (context_.ProgramId == "VOVAREVARED")
        Reopen(PacjenciPoradni, "SELECT * FROM PacjenciPoradni WHERE pacjent = ?", {Variant(klucz_)});
}

std::string TdmPacjenci::TelefonDowolny()
{
    // Without synchronization the phone dataset need not belong to the current patient, so no
    // number is offered.
    return SynchronizacjaTelefonow ? FirstPhone(TelefonyPacjenta, false) : std::string();
}

std::string TdmPacjenci::TelefonSMS()
{
    return SynchronizacjaTelefonow ? FirstPhone(TelefonyPacjenta, true) : std::string();
}

std::string TdmPacjenci::Mail()
{
    if (!Pacjenci.Active() || Pacjenci.IsEmpty())
        return {};
    // An address that fails the format check is returned as empty, so callers need to test only
    // for an empty text.
    const std::string mail = FieldText(Pacjenci, "ADRMAIL");
    return IsEmailAddress(mail) ? mail : std::string();
}

void TdmPacjenci::RefreshPhoneSummary()
{
    // inSummary_ keeps the method from entering itself through events fired by the edit and save
    // below.
    if (inSummary_ || !TelefonyPacjenta.Active() || !Pacjenci.Active() || Pacjenci.IsEmpty())
        return;
    std::vector<std::pair<std::string, std::string>> rows;
    const int telefon = TelefonyPacjenta.FieldIndex("TELEFON");
    const int aktualny = TelefonyPacjenta.FieldIndex("AKTUALNY");
    for (int i = 0; i < TelefonyPacjenta.RecordCount(); ++i)
        rows.emplace_back(Trim(TelefonyPacjenta.ValueAt(i, telefon).AsString()),
                          TelefonyPacjenta.ValueAt(i, aktualny).AsString());
    std::string summary = PhoneSummary(rows);
    // The column width is counted in characters, so the cut must be as well. It comes before the
    // comparison with the stored text; otherwise a summary longer than the column would differ
    // each time and cause a save on every refresh.
    const int width = Pacjenci.FieldByName("ADRTELEFON").Size();
    if (width > 0 && CharCount(summary) > static_cast<std::size_t>(width))
        summary = FirstChars(summary, static_cast<std::size_t>(width));
    if (summary == FieldText(Pacjenci, "ADRTELEFON"))
        return;
    inSummary_ = true;
    try {
        // If the patient is already being edited, the summary joins that edit and is stored or
        // cancelled with it. Otherwise the method opens an edit and saves the patient itself, with
        // all the checks of a normal post.
        if (Editing(Pacjenci)) {
            Pacjenci.FieldByName("ADRTELEFON").SetAsString(summary);
        } else {
            Pacjenci.Edit();
            Pacjenci.FieldByName("ADRTELEFON").SetAsString(summary);
            PacjenciZapisz();
        }
    } catch (...) {
        inSummary_ = false;
        throw;
    }
    inSummary_ = false;
}

void TdmPacjenci::KopiujDanePacjenta()
{
    if (!Pacjenci.Active())
        return;
    // The structure is built once, at the first copy, and reused afterwards. Pacjenci must be open
    // by then because its field definitions are the model.
    if (!KopiaPacjentow.Active()) {
        KopiaPacjentow.ClearFieldDefs();
        for (const TQelFieldDef& def : Pacjenci.FieldDefs()) {
            if (IsCalculatedKind(def.Kind) && def.Name == "Zl_na_kiedy")
                break;   // NazwImie .. NazwImieAdresTel, the order-time fields aside
            TQelFieldDef copy = def;
            // Calculated fields become ordinary ones, so the copy stores the values they had at
            // this moment instead of computing them again. Nothing is required, since empty source
            // fields are skipped below and Post must still succeed.
            copy.Kind = TFieldKind::fkData;
            copy.Required = false;
            if (copy.Name == "NAZWISKA_WLASCICIELI")
                copy.Size = 100;
            else if (copy.Name == "ADRPANSTWO")
                copy.Size = 3;
            KopiaPacjentow.AddFieldDef(copy);
        }
        KopiaPacjentow.CreateDataSet();
    }
    // The copy is a snapshot that is never sent to the database, so it keeps no change log.
    // Emptying it first means it holds only the patient copied last.
    KopiaPacjentow.SetLogChanges(false);
    KopiaPacjentow.EmptyDataSet();
    KopiaPacjentow.Append();
    // The datasets hold screen text already (they re-code on reading).
    for (int i = 0; i < KopiaPacjentow.FieldCount(); ++i) {
        DataSetField& target = KopiaPacjentow.Fields(i);
        DataSetField* source = Pacjenci.FindField(target.FieldName());
        if (!source || source->IsNull())
            continue;
        target.SetValue(source->Value());
    }
    KopiaPacjentow.Post();
}

} // namespace qel
