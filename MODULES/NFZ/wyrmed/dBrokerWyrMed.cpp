/*
 * Keeps a patient's medical-device orders as chains of numbered versions in database tables, with
 * a log of exchanges for each version. The constructor wires the datasets to providers and
 * handlers, so that scrolling the orders reloads the log and reading a row fills its calculated
 * fields. Opening the orders first reads the highest version of each key into a map, which those
 * fields consult. Saves and deletes run in transactions, and a collision with another workstation
 * is recognised by the name of the violated constraint. Small lookups share one query dataset, so
 * a result must be used up before the next lookup.
 */
#include "dBrokerWyrMed.h"
#include "ZasadyWyrobowMed.h"

#include "AuthorizationWyrMed.h"
#include "QelPasswordHash.h"
#include "ServiceBrokerWyrMed.h"

#include "OpisyMedyczne.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebirdErrors.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelPolaRekordu.h"
#include "QelProgram.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelXmlBinding.h"
#include "SlownikiWyrMed.h"
#include "dSystem.h"
#include "oDaneWizyty.h"

#include <chrono>
#include <thread>
#include <vector>

namespace qel {

namespace {

using Lines = std::vector<std::string>;

// Constraint names, in upper case because they are compared with the upper-cased name taken from a
// database error. This one marks a log number already taken and lets ZapiszKom try again; the one
// below marks an order version already stored and ends in a message.
const char* const kKluczLogu = "PK_WYROBY_MEDYCZNE_KOM";
const char* const kKluczWersji = "PK_WYROBY_MEDYCZNE";

// Used when neither the context nor a running program has parameters. The list is static, so the
// reference that Params returns stays valid after the call.
const TQelParamList& PustaLista()
{
    static const TQelParamList empty;
    return empty;
}

// The provider comes as a reference to the module's pointer member and the handler captures that
// reference, so every open reads what the member holds at that moment. Passing a local variable
// instead, such as an element of p, would leave the handler with a dangling reference once the
// constructor returns.
void Przygotuj(TQelClientDataSet& ds, const char* name, const char* table, TQelSqlProvider*& provider)
{
    ds.Name = name;
    ds.TableName = table;
    ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ds.QelCalcMode = TQelCalcMode::qelcmOnDataSet;
    ds.QelRemoteCalcCount = 0;
    ds.SetProvider(provider);
    // Every open goes through the module's own provider of the dataset.
    ds.BeforeOpen = [&provider](TQelClientDataSet& d) { d.SetProvider(provider); };
}

} // namespace

TdmBrokerWyrMed::TdmBrokerWyrMed(TdmSystem& system, BrokerWyrMedContext context)
    : system_(system), context_(context)
{
    // Providers are matched to datasets by position, so one more dataset needs a higher count
    // here, its own index below and a place in both lists of the destructor.
    const std::vector<TQelSqlProvider*> p = system_.NewProviders(5);
    prvWyrobyMedyczne_ = p[0];
    prvWyrMedKom_ = p[1];
    prvWyrMedKryteria_ = p[2];
    prvWyrMedSlownik_ = p[3];
    prvQuery_ = p[4];

    Przygotuj(WyrobyMedyczne, "WyrobyMedyczne", "WYROBY_MEDYCZNE", prvWyrobyMedyczne_);
    WyrobyMedyczne.SaveUserDataOnChanges = true;
    WyrobyMedyczne.AddField("OpisStatusu", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    WyrobyMedyczne.AddField("OpisStatusuDok", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    WyrobyMedyczne.AddField("OpisWyrobu", TFieldType::ftString, 250, TFieldKind::fkCalculated);
    WyrobyMedyczne.AddField("OpisIcd10", TFieldType::ftString, 200, TFieldKind::fkCalculated);
    WyrobyMedyczne.AddField("OstatniaWersja", TFieldType::ftBoolean, 0, TFieldKind::fkCalculated);
    WyrobyMedyczne.OnCalcFields = [this](TQelFields& fields) { WyliczWyrobyMedyczne(fields); };
    WyrobyMedyczne.AfterOpen = [this](TQelClientDataSet& ds) {
        ds.FieldDefByName("DATA_WYST").DisplayFormat = "dd-mm-yyyy";
        // The two loops build twelve field names, from OL1_SFERA to OP2_PRYZMA. The format keeps
        // two decimals, so a value of 1.5 is shown with a trailing zero.
        for (const char* soczewka : {"OL1_", "OP1_", "OL2_", "OP2_"})
            for (const char* wartosc : {"SFERA", "CYLINDER", "PRYZMA"})
                ds.FieldDefByName(std::string(soczewka) + wartosc).DisplayFormat = "##0.00";
        // A contract chosen for the order brings its NFZ installation.
        ds.FieldByName("UMOWA_NFZ").SetOnChange([this](DataSetField& f) {
            // Clearing the contract, or setting zero, leaves the installation already in the row.
            // So does a contract for which the lookup gives null.
            const std::int64_t umowa = f.AsInteger();
            if (umowa <= 0)
                return;
            const Variant instalacja =
                FirstValue(query_, "SELECT INSTALACJA_NFZ FROM UMOWY_NFZ WHERE klucz = :klucz", {Variant(umowa)});
            if (!instalacja.IsNull())
                WyrobyMedyczne.FieldByName("INSTALACJA_NFZ").SetValue(instalacja);
        });
    };
    // The log follows the current version.
    WyrobyMedyczne.AfterScroll = [this](TQelClientDataSet& ds) {
        // A row being inserted or edited does not reload the log; ZapiszWyroby reopens it itself
        // once a new version is saved.
        if (ds.State() == TDataSetState::dsBrowse)
            WyrMedKomOtwarcie();
    };
    // A version goes with its log rows.
    WyrobyMedyczne.BeforeDelete = [this](TQelClientDataSet& ds) {
        // The log rows are deleted at once, while the version itself goes only with ApplyUpdates.
        // WyrobyMedyczneUsun therefore wraps both in one transaction; a bare Delete elsewhere
        // could lose the log and keep the version.
        query_.QuickExecSQL(Lines{"DELETE FROM WYROBY_MEDYCZNE_KOM", "WHERE klucz = :klucz AND wersja = :wersja"},
                            std::string(),
                            {Variant(ds.FieldByName("KLUCZ").AsInteger()), Variant(ds.FieldByName("WERSJA").AsInteger())});
    };

    Przygotuj(WyrMedKom, "WyrMedKom", "WYROBY_MEDYCZNE_KOM", prvWyrMedKom_);
    WyrMedKom.SaveUserDataOnChanges = true;
    WyrMedKom.AddField("OpisOperacji", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    WyrMedKom.AddField("OpisPoprawnosci", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    WyrMedKom.AddField("OpisStatusu", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    WyrMedKom.OnCalcFields = [this](TQelFields& fields) { WyliczWyrMedKom(fields); };

    Kryteria.Name = "Kryteria";
    Kryteria.Delimiter = "=";
    Kryteria.KeyField = "Kod";
    Kryteria.AddField("Kod", TFieldType::ftString, 5);
    Kryteria.AddField("Nazwa", TFieldType::ftString, 1000);
    Kryteria.CreateDataSet();
    Kryteria.SetIndexFieldNames("Kod");
    // Linked last, when the fields, the index and the in-memory dataset exist: from here on the
    // rows are taken from the W_KRYTERIUM text of the current order.
    Kryteria.SetDataField("W_KRYTERIUM");
    Kryteria.SetDataSource(&WyrobyMedyczne);

    Przygotuj(WyrMedKryteria, "WyrMedKryteria", "WYR_MED_KRYTERIA", prvWyrMedKryteria_);
    Przygotuj(WyrMedSlownik, "WyrMedSlownik", "WYR_MED_SLOWNIK", prvWyrMedSlownik_);
    WyrMedSlownik.OnFilterRecord = [](TQelClientDataSet& ds) {
        return WyrobWidoczny(ds.FieldByName("KOD_PRZEDM").AsString());
    };

    query_.Name = "WyrobyMedyczneZapytanie";
    query_.SetProvider(prvQuery_);
    xml_ = std::make_unique<TXMLDocument>(XmlBindingConvention::PayerDocuments());
    PrzygotujBroker();
}

TdmBrokerWyrMed::~TdmBrokerWyrMed()
{
    WipeString(FPass);
    // After an exchange this text still holds the session and token identifiers of the last
    // envelope.
    WipeString(envelope_);
    // Kryteria follows WyrobyMedyczne, so the link is cut before that dataset is released.
    Kryteria.SetDataSource(nullptr);
    ReleaseModule(system_, {&WyrMedKom, &WyrobyMedyczne, &WyrMedKryteria, &WyrMedSlownik, &query_},
                  {&prvWyrobyMedyczne_, &prvWyrMedKom_, &prvWyrMedKryteria_, &prvWyrMedSlownik_, &prvQuery_});
}

// The context's own list wins over the running program's. With neither, the empty list makes every
// status description come out empty instead of failing.
const TQelParamList& TdmBrokerWyrMed::Params() const
{
    if (context_.Params)
        return *context_.Params;
    if (TQelProgram* program = TQelProgram::Current())
        return program->ProgramParams(0);
    return PustaLista();
}

std::string TdmBrokerWyrMed::OpisStatusu(const std::string& status) const
{
    if (status.empty())
        return std::string();
    return Params().ReadAsString(kSekcjaStatusowWyrobowMed, status, "");
}

// Reads one key of the visit through a pointer to its getter, for example
// &TobjDaneWizyty::Pacjent, so that the check for a missing visit stands in one place.
std::int64_t TdmBrokerWyrMed::Kontekst(std::int64_t (TobjDaneWizyty::*pole)() const) const
{
    if (!objDaneWizyty)
        throw Error("Brak danych wizyty dla zleceń wyrobów medycznych");
    return (objDaneWizyty->*pole)();
}

// ---- the orders -------------------------------------------------------------

void TdmBrokerWyrMed::NajwyzszeWersje()
{
    // The result is copied into the map and closed before the orders are opened, because
    // calculating their fields runs OpisICD10 on the same query_.
    najwyzszaWersja_.clear();
    query_.QuickExecSQL(
        Lines{"SELECT Klucz, MAX(Wersja) AS Wersja FROM WYROBY_MEDYCZNE", "WHERE Pacjent = :pacjent", "GROUP BY Klucz"},
        std::string(), {Variant(Kontekst(&TobjDaneWizyty::Pacjent))});
    for (query_.First(); !query_.Eof(); query_.Next())
        najwyzszaWersja_[query_.FieldByName("KLUCZ").AsInteger()] = query_.FieldByName("WERSJA").AsInteger();
    query_.Close();
}

void TdmBrokerWyrMed::WyrobyMedyczneOtwarcie()
{
    // Whether a row is its order's last version, answered from one read of
    // the highest versions rather than a count per row.
    NajwyzszeWersje();
    // The calculated fields of these rows look into the map filled above, so the two reads cannot
    // change places.
    WyrobyMedyczne.QuickExecSQL(Lines{"SELECT * FROM WYROBY_MEDYCZNE", "WHERE Pacjent = :pacjent", "ORDER BY Klucz, wersja"},
                                std::string(), {Variant(Kontekst(&TobjDaneWizyty::Pacjent))});
    WyrobyMedyczne.Last();
    // Called directly as well as from AfterScroll, so that the log is open even for a patient
    // without orders.
    WyrMedKomOtwarcie();
}

void TdmBrokerWyrMed::WyrobyMedyczneAppend(const std::string& AIcd10, TDateTime AData)
{
    if (!WyrobyMedyczne.Active())
        WyrobyMedyczneOtwarcie();
    // The key is drawn before the row is appended, so a failed draw leaves no half-filled row
    // behind. Nothing is stored until WyrobyMedyczneZapisz.
    const std::int64_t klucz = FirstValue(query_, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").AsInteger();
    if (klucz <= 0)
        throw Error("Nie można pobrać nowego klucza z GET_UNIQUE_KEY_GEN");
    WyrobyMedyczne.Append();
    WyrobyMedyczne.FieldByName("KLUCZ").SetAsInteger(klucz);
    WyrobyMedyczne.FieldByName("WERSJA").SetAsInteger(1);
    WyrobyMedyczne.FieldByName("PACJENT").SetAsInteger(Kontekst(&TobjDaneWizyty::Pacjent));
    WyrobyMedyczne.FieldByName("POBYT").SetAsInteger(Kontekst(&TobjDaneWizyty::Pobyt));
    WyrobyMedyczne.FieldByName("ZAKLAD").SetAsInteger(Kontekst(&TobjDaneWizyty::Zaklad));
    WyrobyMedyczne.FieldByName("WIZYTA").SetAsInteger(Kontekst(&TobjDaneWizyty::Wizyta));
    WyrobyMedyczne.FieldByName("DATA_WYST").SetAsDateTime(AData);
    WyrobyMedyczne.FieldByName("STATUS").SetAsString("-");
    WyrobyMedyczne.FieldByName("W_ICD10").SetAsString(AIcd10);
}

// Reads the stored row through a separate dataset, appends a copy with the next number and saves
// it. From version 2 of key 7 comes version 3 of key 7. Two workstations doing this at once both
// arrive at 3, and the constraint lets only one of them through.
void TdmBrokerWyrMed::WyrobyMedyczneWersjaPlus()
{
    const std::int64_t klucz = WyrobyMedyczne.FieldByName("KLUCZ").AsInteger();
    const std::int64_t wersja = WyrobyMedyczne.FieldByName("WERSJA").AsInteger();
    {
        ScopedProvider provider(system_);
        TQelClientDataSet zrodlo;
        zrodlo.Name = "WyrobyMedyczneWersja";
        zrodlo.SetProvider(&*provider);
        zrodlo.QuickExecSQL(Lines{"SELECT * FROM WYROBY_MEDYCZNE", "WHERE klucz = :klucz AND wersja = :wersja"},
                            std::string(), {Variant(klucz), Variant(wersja)});
        // An order that was appended but never saved has no stored row, so no further version can
        // be made from it.
        if (zrodlo.IsEmpty())
            throw Error("Brak zapisanej wersji " + IntToStr(wersja) + " zlecenia");
        WyrobyMedyczne.Append();
        try {
            // The raw row's text is turned from the database's coding as the
            // dataset would; the sent and accepted marks start empty.
            KopiujPolaRekordu(zrodlo, WyrobyMedyczne, "", false, false, ",WYSLANY,PRZYJETY,", true);
            // Set after the copy, which brings the old number along with the other fields.
            WyrobyMedyczne.FieldByName("WERSJA").SetAsInteger(wersja + 1);
        } catch (...) {
            WyrobyMedyczne.Cancel();
            throw;
        }
        zrodlo.Close();
        zrodlo.SetProvider(nullptr);
    }
    try {
        ZapiszWyroby();
    } catch (const std::exception& e) {
        // Nothing of the copy is kept: the version is drawn again from the
        // stored last one.
        WyrobyMedyczne.Cancel();
        if (UpperCase(ViolatedConstraint(e)) == kKluczWersji)
            throw Error("Wersja " + IntToStr(wersja + 1) + " zlecenia została już zapisana na innym stanowisku");
        throw;
    }
    // The earlier last version is no longer the last: read the orders again.
    WyrobyMedyczneOtwarcie();
    // Opening ends on the patient's last row, which may belong to an order with a higher key, so
    // the new version is looked up.
    WyrobyMedyczne.Locate("KLUCZ;WERSJA", {Variant(klucz), Variant(wersja + 1)});
}

void TdmBrokerWyrMed::ZapiszWyroby()
{
    if (!Editing(WyrobyMedyczne))
        return;
    // Read before the save, because Post ends the insert state.
    const bool nowy = WyrobyMedyczne.State() == TDataSetState::dsInsert;
    WyrobyMedyczne.SaveOrKeepEditing([this] {
        WyrobyMedyczne.Post();
        system_.RunTransaction([this] { WyrobyMedyczne.ApplyUpdates(0); });
    });
    if (nowy) {
        // A new key is not in the map yet and starts at 0, so version 1 gives max(0, 1) = 1.
        // Keeping the map current here saves reading the orders again after a first version.
        std::int64_t& najwyzsza = najwyzszaWersja_[WyrobyMedyczne.FieldByName("KLUCZ").AsInteger()];
        najwyzsza = std::max(najwyzsza, WyrobyMedyczne.FieldByName("WERSJA").AsInteger());
        WyrMedKomOtwarcie();
    }
}

void TdmBrokerWyrMed::WyrobyMedyczneZapisz() { ZapiszWyroby(); }

void TdmBrokerWyrMed::WyrobyMedyczneAnuluj()
{
    if (Editing(WyrobyMedyczne))
        WyrobyMedyczne.Cancel();
}

void TdmBrokerWyrMed::WyrobyMedyczneUsun()
{
    try {
        system_.RunTransaction([this] {
            WyrobyMedyczne.Delete();
            WyrobyMedyczne.ApplyUpdates(0);
        });
    } catch (...) {
        // The version and its log stay as they are stored.
        WyrobyMedyczne.CancelUpdates();
        throw;
    }
    // The cursor now stands on another order or on none, and the log has to match it.
    WyrMedKomOtwarcie();
}

void TdmBrokerWyrMed::WyrobyMedyczneWyczysc()
{
    WyrMedKomWyczysc();
    if (WyrobyMedyczne.Active())
        WyrobyMedyczne.Close();
}

// ---- the exchange log -------------------------------------------------------

void TdmBrokerWyrMed::WyrMedKryteriaOtwarcie()
{
    WyrMedKryteria.QuickExecSQL(std::vector<std::string>{"SELECT * FROM WYR_MED_KRYTERIA", "ORDER BY KOD"});
}

// Rows are narrowed twice: by the query built from the three conditions and, while the dataset is
// filtered, by WyrobWidoczny through OnFilterRecord.
void TdmBrokerWyrMed::WyrMedSlownikFiltruj(const std::string& kod, const std::string& nazwa,
                                           const std::string& kryterium)
{
    const ZapytanieWyrobowMed z = ZapytanieWyrobow(kod, nazwa, kryterium);
    WyrMedSlownik.QuickExecSQL(z.sql, std::string(), z.parametry);
}

void TdmBrokerWyrMed::WyrMedKomOtwarcie()
{
    const bool jest = WyrobyMedyczne.Active() && !WyrobyMedyczne.IsEmpty();
    // Without a current order the log is queried for key 0 and version 0. WyrobyMedyczneAppend
    // refuses keys below 1, so the dataset is open but empty.
    const std::int64_t klucz = jest ? WyrobyMedyczne.FieldByName("KLUCZ").AsInteger() : 0;
    const std::int64_t wersja = jest ? WyrobyMedyczne.FieldByName("WERSJA").AsInteger() : 0;
    WyrMedKom.QuickExecSQL(
        Lines{"SELECT * FROM WYROBY_MEDYCZNE_KOM", "WHERE klucz = :klucz AND wersja = :wersja", "ORDER BY Lp"},
        std::string(), {Variant(klucz), Variant(wersja)});
    WyrMedKom.Last();
}

std::int64_t TdmBrokerWyrMed::KolejneLp()
{
    // During a save the numbers belong to the log row being written, otherwise to the current
    // order. With a highest Lp of 4 the result is 5; nothing reserves it, which is why ZapiszKom
    // asks again.
    const bool wpis = Editing(WyrMedKom);
    TQelClientDataSet& zrodlo = wpis ? WyrMedKom : WyrobyMedyczne;
    const Variant najwyzszy =
        FirstValue(query_, "SELECT MAX(Lp) FROM WYROBY_MEDYCZNE_KOM WHERE Klucz = :klucz AND Wersja = :wersja",
                   {Variant(zrodlo.FieldByName("KLUCZ").AsInteger()), Variant(zrodlo.FieldByName("WERSJA").AsInteger())});
    return najwyzszy.AsInteger() + 1;
}

void TdmBrokerWyrMed::WyrMedKomAppend()
{
    if (!WyrMedKom.Active())
        WyrMedKomOtwarcie();
    // Taken before Append: afterwards KolejneLp would read the key and version from the new log
    // row, where they are not filled in yet.
    const std::int64_t lp = KolejneLp();
    WyrMedKom.Append();
    WyrMedKom.FieldByName("KLUCZ").SetAsInteger(WyrobyMedyczne.FieldByName("KLUCZ").AsInteger());
    WyrMedKom.FieldByName("WERSJA").SetAsInteger(WyrobyMedyczne.FieldByName("WERSJA").AsInteger());
    WyrMedKom.FieldByName("LP").SetAsInteger(lp);
}

void TdmBrokerWyrMed::ZapiszKom()
{
    if (!Editing(WyrMedKom))
        return;
    // Fixed once for all tries, since only a new row may change its number. An edited row keeps
    // its LP, and its errors are passed on at the first try.
    const bool nowy = WyrMedKom.State() == TDataSetState::dsInsert;
    for (int proba = 1;; ++proba) {
        try {
            WyrMedKom.SaveOrKeepEditing([&] {
                system_.RunTransaction([&] {
                    // Drawn again where it is written: another workstation
                    // may have logged the same version meanwhile.
                    if (nowy)
                        WyrMedKom.FieldByName("LP").SetAsInteger(KolejneLp());
                    WyrMedKom.Post();
                    WyrMedKom.ApplyUpdates(0);
                });
            });
            return;
        } catch (const std::exception& e) {
            // Two signs of a lost race: the number is already stored, or the database reports a
            // write conflict. SaveOrKeepEditing leaves the row open, so the next try can give it
            // another number.
            const bool zajety = UpperCase(ViolatedConstraint(e)) == kKluczLogu || IsWriteConflict(e);
            if (!nowy || !zajety)
                throw;
            // Every try lost the entry's number to other workstations.
            if (proba >= 10)
                throw ApplyError(kNumberConflict, {std::current_exception()});
        }
        // The wait is outside the transaction and grows with each try: 20 ms, 40 ms and so on up
        // to 180 ms after the ninth, 900 ms in all before the tenth and last try.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * proba));
    }
}

void TdmBrokerWyrMed::WyrMedKomZapisz() { ZapiszKom(); }

void TdmBrokerWyrMed::WyrMedKomAnuluj()
{
    if (Editing(WyrMedKom))
        WyrMedKom.Cancel();
}

void TdmBrokerWyrMed::WyrMedKomUsun()
{
    try {
        system_.RunTransaction([this] {
            WyrMedKom.Delete();
            WyrMedKom.ApplyUpdates(0);
        });
    } catch (...) {
        WyrMedKom.CancelUpdates();
        throw;
    }
}

void TdmBrokerWyrMed::WyrMedKomWyczysc()
{
    if (WyrMedKom.Active())
        WyrMedKom.Close();
}

// ---- the NFZ dictionaries -----------------------------------------------------

void TdmBrokerWyrMed::ImportSlownikow(const std::string& APlik) { SlownikiWyrMed::ImportujSlowniki(system_, APlik); }

// ---- calculated fields ------------------------------------------------------

void TdmBrokerWyrMed::WyliczWyrobyMedyczne(TQelFields& fields)
{
    fields.FieldByName("OpisStatusu").SetAsString(OpisStatusu(fields.FieldByName("STATUS").AsString()));
    fields.FieldByName("OpisStatusuDok").SetAsString(OpisStatusu(fields.FieldByName("STATUSDOK").AsString()));
    fields.FieldByName("OpisWyrobu").SetAsString(fields.FieldByName("RODZAJ").AsString() == "O"
                                                     ? std::string("Okulary")
                                                     : fields.FieldByName("W_NAZWA_PRZEDM").AsString());
    fields.FieldByName("OpisIcd10").SetAsString(OpisICD10(query_, fields.FieldByName("W_ICD10").AsString()));
    // With 3 as the highest version of a key, version 2 gives false and 3 gives true. A key not in
    // the map, or a number above the stored highest, belongs to a row not saved yet and counts as
    // the last.
    const auto it = najwyzszaWersja_.find(fields.FieldByName("KLUCZ").AsInteger());
    fields.FieldByName("OstatniaWersja")
        .SetAsBoolean(it == najwyzszaWersja_.end() || fields.FieldByName("WERSJA").AsInteger() >= it->second);
}

void TdmBrokerWyrMed::WyliczWyrMedKom(TQelFields& fields)
{
    // These are the names Zapisz writes to the log, not always those sent to the broker: a status
    // query is logged as getDocumentStat but sent as getDocumentStatus. Sending and cancelling
    // share putDocument, and ANULOWANIE tells them apart.
    const std::string operacja = fields.FieldByName("OPERACJA").AsString();
    std::string opis;
    if (operacja == "putDocument")
        opis = fields.FieldByName("ANULOWANIE").AsString() == "T" ? "Anulowanie" : "Wysłanie";
    else if (operacja == "getDocumentStat")
        opis = "Status";
    else if (operacja == "getDocumentWer")
        opis = "Weryfikacja";
    else if (operacja == "getDocument")
        opis = "Pobranie";
    fields.FieldByName("OpisOperacji").SetAsString(opis);
    // The communication is judged first: when the call failed there is no verdict on the document,
    // and POPRAWNOSC_DOK may still hold its starting "T".
    fields.FieldByName("OpisPoprawnosci")
        .SetAsString(fields.FieldByName("POPRAWNOSC_KOM").AsString() == "N"   ? "Błąd wysyłki"
                     : fields.FieldByName("POPRAWNOSC_DOK").AsString() == "N" ? "Błąd dokumentu"
                                                                               : "Poprawny");
    fields.FieldByName("OpisStatusu").SetAsString(OpisStatusu(fields.FieldByName("STATUS").AsString()));
}

bool TdmBrokerWyrMed::WyrobWidoczny(const std::string& kodPrzedmiotu)
{
    // "12.3" gives 12 and is hidden; "A.01" gives a part that is no number, falls back to 0 and is
    // shown, as is "0.5". A code without a full stop is judged whole, and an empty first part is
    // hidden.
    const std::string czesc = kodPrzedmiotu.substr(0, kodPrzedmiotu.find('.'));
    return !czesc.empty() && StrToIntDef(czesc, 0) == 0;
}

} // namespace qel
