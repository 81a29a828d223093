/*
 * Sends a printout to a patient as an SMS or an e-mail through a module built by a replaceable
 * maker. UtworzSMSMail asks the maker for a module and falls back to one whose sending steps
 * refuse as unavailable. Settings are read from a parameter list into a plain structure, which
 * Ustaw passes on to a module. WyslijWydruk drives a module through the list entry, the recipient,
 * the check and the sending. The maker is shared by the whole program and guarded by a mutex.
 */
#include "SMSMail.h"

#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelParamList.h"
#include "QelText.h"

#include <mutex>
#include <utility>

namespace qel {

namespace {

const char* const kPowiadomienia = "Powiadomienia SMS i e-mail";

// The three datasets are created with their fields and stay empty, so code that reads them finds a
// usable set. Clearing, aborting and taking settings do nothing, while the steps that need the
// service refuse.
class SMSMailNiedostepnyModul : public TdmSMSMail {
public:
    SMSMailNiedostepnyModul()
    {
        lista_.Name = "Lista_wysylek";
        for (const char* pole : {"OPIS", "MAIL", "ZALACZNIK", "TYP"})
            lista_.AddField(pole, TFieldType::ftString, 500);
        lista_.AddField("KLUCZ", TFieldType::ftInteger);
        lista_.CreateDataSet();
        odbiorcy_.Name = "Wysylki_pacjenta";
        for (const char* pole : {"ADRSMS", "ADRMAIL"})
            odbiorcy_.AddField(pole, TFieldType::ftString, 100);
        odbiorcy_.AddField("PACJENT", TFieldType::ftInteger);
        odbiorcy_.CreateDataSet();
        pobrane_.Name = "Pobrane_sms";
        pobrane_.AddField("KLUCZ", TFieldType::ftInteger);
        pobrane_.AddField("PACJENT", TFieldType::ftInteger);
        pobrane_.AddField("DATA_OTRZYMANIA", TFieldType::ftDateTime);
        for (const char* pole : {"PRZECZYTANE", "ADRSMS", "OD_KOGO", "SMS", "WYSYLKA", "OpisPrzeczytania",
                                 "OpisOdKogo"})
            pobrane_.AddField(pole, TFieldType::ftString, 200);
        pobrane_.CreateDataSet();
    }
    // The settings are only kept: a form sets them up when it opens.
    void UstawieniaMail(const std::string&, const std::string&, int, const std::string&) override {}
    void UstawieniaSMS(const std::string&, const std::string&, const std::string&, const std::string&,
                       const std::string&, bool) override
    {
    }
    void InicjowanieWysylki() override { FunkcjaNiedostepna(kPowiadomienia); }
    void ListaWysylekOtwarciePustej(const std::string&, std::int64_t) override { FunkcjaNiedostepna(kPowiadomienia); }
    void Lista_wysylekAppend(const std::string&) override { FunkcjaNiedostepna(kPowiadomienia); }
    TQelClientDataSet& Lista_wysylek() override { return lista_; }
    void Lista_wysylekZapisz() override { FunkcjaNiedostepna(kPowiadomienia); }
    // Does nothing, so in WyslijWydruk the refusal comes from the next call,
    // ListaWysylekOtwarciePustej, before any field is written.
    void Lista_wysylekWyczysc() override {}
    void Paczki_wysylekOtwarcie(std::int64_t) override { FunkcjaNiedostepna(kPowiadomienia); }
    void Wysylki_pacjentaOtwarcie(std::int64_t) override { FunkcjaNiedostepna(kPowiadomienia); }
    void Wysylki_pacjentaAppend() override { FunkcjaNiedostepna(kPowiadomienia); }
    TQelClientDataSet& Wysylki_pacjenta() override { return odbiorcy_; }
    void Wysylki_pacjentaZapisz() override { FunkcjaNiedostepna(kPowiadomienia); }
    // The bool and int methods that refuse have no return statement and rely on FunkcjaNiedostepna
    // not coming back to them.
    bool BiezaceDoWysylki() override { FunkcjaNiedostepna(kPowiadomienia); }
    bool CaloscDoWysylki() override { FunkcjaNiedostepna(kPowiadomienia); }
    bool WyslijDoWysylki(const std::function<void(const std::string&)>&) override
    {
        FunkcjaNiedostepna(kPowiadomienia);
    }
    void Przerwij() override {}
    std::string BladWysylkiSMS() const override { return {}; }
    std::string BladWysylkiMail() const override { return {}; }
    bool DaneDoMaila(std::string&, std::string&) override { FunkcjaNiedostepna(kPowiadomienia); }
    void Pobrane_SMSOtwarcie(TDateTime, TDateTime, bool) override { FunkcjaNiedostepna(kPowiadomienia); }
    TQelClientDataSet& Pobrane_SMS() override { return pobrane_; }
    void Pobrane_SMSZapisz() override { FunkcjaNiedostepna(kPowiadomienia); }
    int OdczytSMS() override { FunkcjaNiedostepna(kPowiadomienia); }

private:
    TQelClientDataSet lista_, odbiorcy_, pobrane_;
};

std::mutex& MakerMutex()
{
    static std::mutex m;
    return m;
}

// To be used only with MakerMutex held, as both callers do. The local static is built on first
// use, so a maker can be set at any stage of program start.
SMSMailMaker& Maker()
{
    static SMSMailMaker maker;
    return maker;
}

} // namespace

UstawieniaPowiadomien UstawieniaPowiadomien::Czytaj(const TQelParamList* v)
{
    UstawieniaPowiadomien u;
    if (!v)
        return u;
    const char* const s = "Powiadomienia";
    u.MailHost = Trim(v->ReadAsString(s, "PowMailHost"));
    u.MailAdres = Trim(v->ReadAsString(s, "PowMailAdres"));
    // Both passwords are taken untrimmed, so a blank at either end is kept as part of them.
    u.MailHaslo = v->ReadAsString(s, "PowMailHaslo");
    u.MailPort = v->ReadAsInteger(s, "PowMailPort", 0);
    u.SMSDostawca = Trim(v->ReadAsString(s, "PowSMSDostawca"));
    u.SMSServiceID = Trim(v->ReadAsString(s, "PowSMSServiceID"));
    u.SMSSSL = v->ReadAsBoolean(s, "PowSMSSSL", false);
    u.SMSNazwa = Trim(v->ReadAsString(s, "PowSMSNazwa"));
    u.SMSUser = Trim(v->ReadAsString(s, "PowSMSUser"));
    u.SMSHaslo = v->ReadAsString(s, "PowSMSHaslo");
    return u;
}

bool UstawieniaPowiadomien::DostepnySMS() const
{
    // Czytaj trims the value, so a provider made of blanks counts as none.
    return !SMSDostawca.empty();
}

bool UstawieniaPowiadomien::DostepnyMail() const
{
    return !MailHost.empty() && !MailAdres.empty();
}

void TdmSMSMail::Ustaw(const UstawieniaPowiadomien& u)
{
    UstawieniaMail(u.MailHost, u.MailAdres, u.MailPort, u.MailHaslo);
    // Five adjacent strings go in, so a swapped pair would still compile; the order differs from
    // the one in which Czytaj reads them.
    UstawieniaSMS(u.SMSDostawca, u.SMSServiceID, u.SMSNazwa, u.SMSUser, u.SMSHaslo, u.SMSSSL);
}

SMSMailMaker SetSMSMailMaker(SMSMailMaker maker)
{
    std::lock_guard<std::mutex> lock(MakerMutex());
    return std::exchange(Maker(), std::move(maker));
}

std::unique_ptr<TdmSMSMail> UtworzSMSMail(TdmSystem* system)
{
    // The maker is copied under the lock and called after its release, so a maker that itself
    // calls SetSMSMailMaker does not deadlock on the non-recursive mutex.
    SMSMailMaker maker;
    {
        std::lock_guard<std::mutex> lock(MakerMutex());
        maker = Maker();
    }
    // A maker may also give null; the fallback then applies, so the caller gets a module either
    // way.
    if (maker)
        if (auto m = maker(system))
            return m;
    return SMSMailNiedostepny();
}

std::unique_ptr<TdmSMSMail> SMSMailNiedostepny()
{
    return std::make_unique<SMSMailNiedostepnyModul>();
}

WynikWysylki WyslijWydruk(TdmSMSMail& m, const WydrukDoWysylki& w,
                          const std::function<bool(const std::function<bool()>&)>& czekanie,
                          const std::function<void(const std::string&)>& status)
{
    m.Lista_wysylekWyczysc();
    m.ListaWysylekOtwarciePustej(w.Rodzaj, w.Zaklad);
    // Any type other than S is sent as e-mail.
    const bool sms = w.Typ == "S";
    m.Lista_wysylekAppend(sms ? "S" : "M");
    TQelClientDataSet& lista = m.Lista_wysylek();
    lista.FieldByName("OPIS").SetAsString(w.Temat);
    lista.FieldByName("MAIL").SetAsString(w.Tresc);
    if (!sms)
        lista.FieldByName("ZALACZNIK").SetAsString(w.Plik);
    m.Lista_wysylekZapisz();
    // The key is read after the save and ties the packets and recipients opened next to this
    // entry.
    const std::int64_t klucz = lista.FieldByName("KLUCZ").AsInteger();
    m.Paczki_wysylekOtwarcie(klucz);
    m.Wysylki_pacjentaOtwarcie(klucz);
    m.Wysylki_pacjentaAppend();
    TQelClientDataSet& odbiorca = m.Wysylki_pacjenta();
    odbiorca.FieldByName("PACJENT").SetAsInteger(w.Pacjent);
    odbiorca.FieldByName("ADRSMS").SetAsString(w.AdrSMS);
    odbiorca.FieldByName("ADRMAIL").SetAsString(w.AdrMail);
    m.Wysylki_pacjentaZapisz();
    m.InicjowanieWysylki();
    WynikWysylki wynik;
    // A failed check returns before czekanie is called, so no sending starts.
    if (!m.BiezaceDoWysylki()) {
        wynik.Komunikat = "Błędne dane do wysyłki";
        return wynik;
    }
    // The lambda holds references to m and status, so czekanie must run it before returning and
    // not keep it. What czekanie returns is taken as the result of the sending.
    const std::function<bool()> wyslij = [&m, &status] { return m.WyslijDoWysylki(status); };
    wynik.Wyslano = czekanie ? czekanie(wyslij) : wyslij();
    wynik.Komunikat = wynik.Wyslano ? std::string("Wydruk wysłany")
                                    : std::string("UWAGA : Wystąpiły błędy wysyłki") + kMessageLineBreak +
                                          (sms ? m.BladWysylkiSMS() : m.BladWysylkiMail());
    return wynik;
}

} // namespace qel
