#include "dInstalacjeNFZ.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelPodmioty.h"
#include "QelSecret.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

#include <utility>

namespace qel {

namespace {

// The mail columns and the older keys of section Firma they come from.
constexpr std::pair<const char*, const char*> kPolaPoczty[] = {
    {"ADR_MAIL_FIRMY", "AdresMailNFZ"},   {"ADR_HOST", "MailNFZHost"},
    {"ADR_HOST_POP3", "MailNFZHostPOP3"}, {"ADR_PORT_POP3", "MailNFZPortPOP3"},
    {"ADR_LOGIN", "MailNFZHostLogin"},    {"ADR_SWIADCZEN", "AdresMailSwiadczen"},
    {"ADR_KOLEJEK", "AdresMailKolejek"},  {"ADR_POZ", "AdresMailPOZ"},
    {"ADR_DEKLARACJI", "AdresMailDeklaracji"},
};

std::int64_t Liczba(const TQelParamList& zmienne, const char* sekcja, const char* klucz)
{
    const std::string tekst = Trim(zmienne.ReadAsString(sekcja, klucz, ""));
    try {
        std::size_t used = 0;
        const long long v = std::stoll(tekst, &used);
        return used == tekst.size() ? v : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::string Chronione(const std::string& clear, const std::function<SecretKey()>& key)
{
    if (clear.empty())
        return {};
    const SecretKey k = key ? key() : SecretKey();
    if (!k.Valid())
        throw Error("Brak klucza ochrony haseł instalacji (system.ini [PROGRAM] KluczSekretow)");
    return ProtectSecret(clear, kHasloPocztyNFZKolumna, k);
}

} // namespace

TdmInstalacjeNFZ::TdmInstalacjeNFZ(TdmSystem& system) : system_(system)
{
    try {
        for (TQelSqlProvider*& p : providers_)
            p = system_.NewProvider();
    } catch (...) {
        for (TQelSqlProvider*& p : providers_)
            system_.FreeProvider(p);
        throw;
    }
    InstalacjeNFZ.Name = "InstalacjeNFZ";
    InstalacjeNFZ.TableName = "INSTALACJE_NFZ";
    InstalacjeNFZ.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    InstalacjeNFZ.SetProvider(providers_[0]);
    query_.Name = "InstalacjeNFZZapytanie";
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    query_.SetProvider(providers_[1]);

    InstalacjeNFZ.AddField("OpisOddzialu", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    InstalacjeNFZ.AddField("OpisFirmy", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    InstalacjeNFZ.AddField("OpisWlasciciela", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    InstalacjeNFZ.SetQelCalcDependency({"OpisOddzialu=ODDZIAL", "OpisFirmy=FIRMA", "OpisWlasciciela=WLASCICIEL"});
    InstalacjeNFZ.OnCalcFields = [this](TQelFields& fields) { Calculate(fields); };
    InstalacjeNFZ.OnQelDataSetDataTest = [this](TQelClientDataSet&, TQelFields& f, TQelDataTestMode mode,
                                                std::string& message) { return Test(f, mode, message); };
}

TdmInstalacjeNFZ::~TdmInstalacjeNFZ()
{
    ReleaseModule(system_, {&InstalacjeNFZ, &query_}, providers_);
}

void TdmInstalacjeNFZ::Calculate(TQelFields& fields)
{
    if (fields.CanCalculate("OpisOddzialu")) {
        const std::string oddzial = Trim(fields.FieldByName("ODDZIAL").AsString());
        fields.FieldByName("OpisOddzialu")
            .SetAsString(oddzial.empty() || !ProgramParams ? std::string()
                                                            : ProgramParams->ReadAsString("OddzialyNFZ", oddzial, ""));
    }
    for (auto [opis, pole] : {std::pair{"OpisFirmy", "FIRMA"}, std::pair{"OpisWlasciciela", "WLASCICIEL"}}) {
        if (!fields.CanCalculate(opis))
            continue;
        const std::int64_t firma = fields.FieldByName(pole).AsInteger();
        std::string tekst;
        if (firma > 0)
            NazwaIAdresPodmiotuWZapytaniu(query_, "K", firma, tekst);
        fields.FieldByName(opis).SetAsString(tekst);
    }
}

TQelDataTestResult TdmInstalacjeNFZ::Test(TQelFields& f, TQelDataTestMode mode, std::string& message)
{
    const Variant klucz(f.FieldByName("KLUCZ").AsInteger());
    if (mode == TQelDataTestMode::qeltmBeforePost) {
        const std::int64_t wlasciciel = f.FieldByName("WLASCICIEL").AsInteger();
        const std::string oddzial = Trim(f.FieldByName("ODDZIAL").AsString());
        if (wlasciciel == 0)
            message = "Brak danych o właścicielu instalacji";
        else if (oddzial.empty())
            message = "Brak danych o oddziale NFZ";
        else if (f.FieldByName("FIRMA").AsInteger() == 0)
            message = "Brak danych o odbiorcy faktury";
        if (!message.empty())
            return TQelDataTestResult::qeldtAbort;
        if (work_.Value("SELECT COUNT(klucz) FROM INSTALACJE_NFZ WHERE klucz <> ? AND wlasciciel = ? AND oddzial = ?",
                        {klucz, Variant(wlasciciel), Variant(oddzial)})
                .AsInteger() > 0) {
            message = "Występuje już instalacja dla wskazanego właściciela i oddziału\n\rCzy zapamietać nową instalację ?";
            return TQelDataTestResult::qeldtConfirm;
        }
    } else if (mode == TQelDataTestMode::qeltmBeforeDelete) {
        for (auto [tabela, tekst] :
             {std::pair{"Zaklady", "Instalacja występuje w opisie jednostki organizacyjnej"},
              std::pair{"KomunikacjaNFZ", "Instalacja występuje w danych komunikacji z NFZ"},
              std::pair{"Umowy_NFZ", "Instalacja występuje w umowach z NFZ"}})
            if (work_.Value(std::string("SELECT COUNT(klucz) FROM ") + tabela + " WHERE INSTALACJA_NFZ = ?", {klucz})
                    .AsInteger() > 0) {
                message = tekst;
                return TQelDataTestResult::qeldtAbort;
            }
    }
    return TQelDataTestResult::qeldtOK;
}

std::int64_t TdmInstalacjeNFZ::KluczInstalacji() const
{
    if (!InstalacjeNFZ.Active() || InstalacjeNFZ.IsEmpty())
        return 0;
    return const_cast<TQelClientDataSet&>(InstalacjeNFZ).FieldByName("KLUCZ").AsInteger();
}

void TdmInstalacjeNFZ::Otworz(std::int64_t klucz)
{
    InstalacjeNFZ.Close();
    InstalacjeNFZ.CommandText = "SELECT * FROM INSTALACJE_NFZ WHERE klucz = :klucz";
    InstalacjeNFZ.Params = {Variant(klucz)};
    InstalacjeNFZ.Open();
}

void TdmInstalacjeNFZ::SetKluczInstalacji(std::int64_t klucz)
{
    if (klucz != 0) {
        Otworz(klucz);
        return;
    }
    klucz = work_.NewKey("DAJ_KOMUNIKACJENFZ", "Nie można nadać klucza nowej instalacji NFZ");
    Otworz(klucz);
    InstalacjeNFZ.Append();
    InstalacjeNFZ.FieldByName("KLUCZ").SetAsInteger(klucz);
}

void TdmInstalacjeNFZ::InstalacjeNFZLista()
{
    InstalacjeNFZ.Close();
    InstalacjeNFZ.CommandText = "SELECT * FROM INSTALACJE_NFZ ORDER BY Oddzial";
    InstalacjeNFZ.Params = {};
    InstalacjeNFZ.Open();
}

void TdmInstalacjeNFZ::InstalacjeNFZZapisz()
{
    if (InstalacjeNFZ.Active())
        work_.SaveRow(InstalacjeNFZ);
}

void TdmInstalacjeNFZ::InstalacjeNFZAnuluj()
{
    if (!InstalacjeNFZ.Active() || !Editing(InstalacjeNFZ))
        return;
    const bool inserting = InstalacjeNFZ.State() == TDataSetState::dsInsert;
    InstalacjeNFZ.Cancel();
    if (inserting)
        InstalacjeNFZ.Close();
}

void TdmInstalacjeNFZ::InstalacjeNFZUsun()
{
    if (!InstalacjeNFZ.Active() || InstalacjeNFZ.IsEmpty())
        return;
    work_.DeleteRow(InstalacjeNFZ);
    InstalacjeNFZ.Close();
}

void TdmInstalacjeNFZ::InstalacjeNFZWyczysc()
{
    InstalacjeNFZ.Close();
}

void TdmInstalacjeNFZ::DoEdycji()
{
    if (!InstalacjeNFZ.Active() || (InstalacjeNFZ.IsEmpty() && !Editing(InstalacjeNFZ)))
        throw Error("Brak instalacji NFZ");
    if (!Editing(InstalacjeNFZ))
        InstalacjeNFZ.Edit();
}

void TdmInstalacjeNFZ::ZDanychSystemu(const TQelParamList& zmienne, const std::function<SecretKey()>& key)
{
    // The password is protected before anything is written into the row.
    const std::string haslo = Chronione(zmienne.ReadAsString("Firma", "MailNFZHostHaslo", ""), key);
    DoEdycji();
    TQelClientDataSet& ds = InstalacjeNFZ;
    ds.FieldByName("WLASCICIEL").SetAsInteger(Liczba(zmienne, "Firma", "Klucz"));
    ds.FieldByName("FIRMA").SetAsInteger(Liczba(zmienne, "Firma", "OddzialNFZ"));
    ds.FieldByName("ODDZIAL").SetAsString(Trim(zmienne.ReadAsString("Domyslne", "KCh", "")));
    ds.FieldByName("NUMER").SetAsString(Trim(zmienne.ReadAsString("Firma", "InstalacjaRUM", "")));
    ds.FieldByName("DLUGI_NUMER").SetAsString(Trim(zmienne.ReadAsString("Firma", "InstalacjaRUMDlugi", "")));
    for (auto [pole, klucz] : kPolaPoczty)
        ds.FieldByName(pole).SetAsString(zmienne.ReadAsString("Firma", klucz, ""));
    ds.FieldByName("ADR_HASLO").SetAsString(haslo);
}

void TdmInstalacjeNFZ::UstawHasloPoczty(const std::string& clear, const std::function<SecretKey()>& key)
{
    const std::string haslo = Chronione(clear, key);
    DoEdycji();
    InstalacjeNFZ.FieldByName("ADR_HASLO").SetAsString(haslo);
}

void TdmInstalacjeNFZ::PodlaczDoDanych()
{
    const std::int64_t klucz = KluczInstalacji();
    if (klucz <= 0)
        throw Error("Brak instalacji NFZ");
    const std::vector<Variant> p{Variant(klucz)};
    work_.Run([&] {
        query_.QuickExecSQL("UPDATE zaklady SET Instalacja_NFZ = ? WHERE Instalacja_NFZ IS NULL AND "
                            "grupa IN ('I', 'O', 'B', 'P', 'D', 'Z') AND ModulObslugi = 'T' AND "
                            "(BlokadaNFZ IS NULL OR BlokadaNFZ <> 'T')",
                            {}, p);
        query_.QuickExecSQL("UPDATE KOMUNIKACJANFZ SET Instalacja_NFZ = ? WHERE Instalacja_NFZ IS NULL", {}, p);
        query_.QuickExecSQL("UPDATE UMOWY_NFZ SET Instalacja_NFZ = ? WHERE Instalacja_NFZ IS NULL", {}, p);
        query_.Close();
    });
}

} // namespace qel
