#include "fAgfa.h"

#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "QelText.h"

#include <algorithm>
#include <mutex>

namespace qel {

namespace {

// The built-in provider: the viewer and its library do not exist here.
class BrakAgfy : public DostawcaAgfa {
public:
    std::unique_ptr<SerwerKontekstuAgfa> Polacz() override { FunkcjaNiedostepna("serwer kontekstowy Agfa"); }
    std::unique_ptr<BibliotekaHaselAgfa> ZaladujBiblioteke(const std::string&) override { return nullptr; }
};

struct StanAgfy {
    std::mutex m;
    std::shared_ptr<DostawcaAgfa> dostawca = std::make_shared<BrakAgfy>();
    std::function<void(const std::string&)> dziennik;
    bool sprawdzona = false;
    std::unique_ptr<TfrmAgfa> agfa;
};

StanAgfy& Stan()
{
    static StanAgfy stan;
    return stan;
}

void DoDziennika(const std::string& powod)
{
    if (Stan().dziennik)
        Stan().dziennik("Brak dostępu do serwera Agfa : " + powod);
}

} // namespace

std::u16string NaTekstSzeroki(const std::string& s)
{
    std::u16string out;
    auto dalszy = [&s](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i]) & 0x3Fu); };
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The sequence's length by its first byte; a broken one gives U+FFFD.
        std::size_t n = 1;
        char32_t cp = 0xFFFD;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            n = 2;
            cp = (static_cast<char32_t>(c & 0x1Fu) << 6) | dalszy(i + 1);
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            n = 3;
            cp = (static_cast<char32_t>(c & 0x0Fu) << 12) | (dalszy(i + 1) << 6) | dalszy(i + 2);
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            n = 4;
            cp = (static_cast<char32_t>(c & 0x07u) << 18) | (dalszy(i + 1) << 12) | (dalszy(i + 2) << 6) | dalszy(i + 3);
        }
        i += n;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string ZTekstuSzerokiego(const std::u16string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

TfrmAgfa::TfrmAgfa(std::unique_ptr<SerwerKontekstuAgfa> serwer, std::unique_ptr<BibliotekaHaselAgfa> biblioteka)
    : context_server(std::move(serwer)), biblioteka_(std::move(biblioteka))
{
}

bool TfrmAgfa::AgfaDostepna()
{
    StanAgfy& s = Stan();
    std::lock_guard<std::mutex> l(s.m);
    if (s.sprawdzona)
        return s.agfa != nullptr;
    s.sprawdzona = true;
    try {
        std::unique_ptr<SerwerKontekstuAgfa> serwer = s.dostawca->Polacz();
        if (!serwer)
            throw Error("Brak serwera kontekstowego");
        std::unique_ptr<BibliotekaHaselAgfa> biblioteka = s.dostawca->ZaladujBiblioteke("mitra_crypto.dll");
        if (!biblioteka)
            throw Error("Brak biblioteki mitra_crypto.dll");
        s.agfa.reset(new TfrmAgfa(std::move(serwer), std::move(biblioteka)));
    } catch (const std::exception& e) {
        s.agfa.reset();
        DoDziennika(e.what());
    }
    return s.agfa != nullptr;
}

TfrmAgfa* TfrmAgfa::Agfa() { return Stan().agfa.get(); }

void TfrmAgfa::UstawDostawce(std::shared_ptr<DostawcaAgfa> dostawca)
{
    std::lock_guard<std::mutex> l(Stan().m);
    Stan().dostawca = dostawca ? std::move(dostawca) : std::make_shared<BrakAgfy>();
}

void TfrmAgfa::UstawDziennik(std::function<void(const std::string&)> dziennik)
{
    std::lock_guard<std::mutex> l(Stan().m);
    Stan().dziennik = std::move(dziennik);
}

void TfrmAgfa::Zapomnij()
{
    std::lock_guard<std::mutex> l(Stan().m);
    Stan().sprawdzona = false;
    Stan().agfa.reset();
}

bool TfrmAgfa::LoginAgfa(const std::string& user, const std::string& password)
{
    try {
        const std::string zaszyfrowane = EncryptPasswordAnsi(password);
        context_server->SetUserName(NaTekstSzeroki(user));
        context_server->SetPassword(NaTekstSzeroki(zaszyfrowane));
        logged_ = context_server->ValidateUser();
        return logged_;
    } catch (const std::exception& e) {
        DoDziennika(e.what());
        return false;
    }
}

void TfrmAgfa::Akcja(const char* nazwa, const std::string& p1, const std::string& p2, const std::string& p3)
{
    context_server->Action(NaTekstSzeroki(nazwa), NaTekstSzeroki(p1), NaTekstSzeroki(p2), NaTekstSzeroki(p3));
}

void TfrmAgfa::LogoutAgfa()
{
    if (logged_)
        Akcja("LOGOUT", "IMPAX");
    logged_ = false;
}

void TfrmAgfa::AddToDisplayList(const std::string& patientId, const std::string& accessionNumber)
{
    Akcja("ADD_TO_DISPLAY_LIST", patientId, accessionNumber);
}

void TfrmAgfa::SyncDisplay(const std::string& patientId, const std::string& accessionNumber)
{
    Akcja("SYNC_DISPLAY", patientId, accessionNumber);
}

void TfrmAgfa::GetUidByPINDACN(const std::string& patientId, const std::string& accessionNumber)
{
    Akcja("GETUIDBYPIDACN", patientId, accessionNumber);
}

void TfrmAgfa::UpdateStudyStatus(const std::string& patientId, const std::string& accessionNumber,
                                 const std::string& status)
{
    Akcja("UPDATE_STUDY_STATUS", patientId, accessionNumber, status);
}

void TfrmAgfa::RollbackInProgressStudy(const std::string& uid) { Akcja("ROLLBACK_IN_PROGRESS_STUDY", uid); }
void TfrmAgfa::SetWindowState(const std::string& state) { Akcja("SET_WINDOW_STATE", state); }
void TfrmAgfa::SetFocus() { Akcja("SET_FOCUS", "IMPAX"); }
void TfrmAgfa::BlankDisplay() { Akcja("BLANK_DISPLAY"); }
void TfrmAgfa::HideSelect() { Akcja("HIDE_SELECT"); }
void TfrmAgfa::ShowSelect() { Akcja("SHOW_SELECT"); }
void TfrmAgfa::ResetDisplayList() { context_server->ResetDisplayList(); }
void TfrmAgfa::ShowDisplayList() { context_server->ShowDisplayList(); }

void TfrmAgfa::FeedProperties(const std::string& patientId, const std::string& accessionNumber, const std::string& uid)
{
    context_server->SetStudyId(NaTekstSzeroki(uid));
    context_server->SetAccessionNumber(NaTekstSzeroki(accessionNumber));
    context_server->SetPatientId(NaTekstSzeroki(patientId));
}

namespace {
// The first 64 characters in a zero-padded buffer; the length handed to the
// library never exceeds the buffer.
int DoBufora(const std::u16string& tekst, BuforHaslaAgfa& bufor)
{
    bufor.fill(0);
    const std::size_t n = std::min<std::size_t>(tekst.size(), kBuforHaslaAgfa);
    std::copy_n(tekst.begin(), n, bufor.begin());
    return static_cast<int>(n);
}

std::u16string ZBufora(const BuforHaslaAgfa& bufor)
{
    const auto koniec = std::find(bufor.begin(), bufor.end(), char16_t(0));
    return std::u16string(bufor.begin(), koniec);
}
} // namespace

std::string TfrmAgfa::EncryptPasswordAnsi(const std::string& password)
{
    if (password.empty())
        return {};
    BuforHaslaAgfa wejscie{}, wyjscie{};
    const int dlugosc = DoBufora(NaTekstSzeroki(password), wejscie);
    const int wynik = std::min(biblioteka_->Encrypt(wejscie, wyjscie, dlugosc), kBuforHaslaAgfa);
    if (wynik <= 0)
        return {};
    std::u16string tekst = ZBufora(wyjscie);
    tekst.resize(static_cast<std::size_t>(wynik), u' ');
    return ZTekstuSzerokiego(tekst);
}

std::string TfrmAgfa::DecryptPasswordAnsi(const std::string& password)
{
    if (password.empty())
        return {};
    BuforHaslaAgfa wejscie{}, wyjscie{};
    const int dlugosc = DoBufora(NaTekstSzeroki(password), wejscie);
    if (biblioteka_->Decrypt(wejscie, wyjscie, dlugosc) <= 0)
        return {};
    return ZTekstuSzerokiego(ZBufora(wyjscie));
}

LogowanieAgfa DaneLogowaniaAgfa(const TQelParamList& ustawienia, const std::string& loginProgramu,
                                const std::string& hasloProgramu)
{
    const std::string user = Trim(ustawienia.ReadAsString("OSOBA", "AGFA.USER"));
    const std::string zapisane = Trim(ustawienia.ReadAsString("OSOBA", "AGFA.PASSWORD"));
    if (user.empty() || zapisane.empty())
        return {loginProgramu, hasloProgramu};
    // The password is kept only in protected form; a clear one is refused.
    if (!IsProtectedSecret(zapisane))
        throw Error("Hasło AGFA.PASSWORD nie jest zabezpieczone");
    return {user, RevealSecret(zapisane, "OSOBA.AGFA.PASSWORD", LoadSecretKey(ustawienia))};
}

} // namespace qel
