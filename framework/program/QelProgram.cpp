/*
 * Keeps the state of one program session and serves parameter lists built in layers: registered
 * defaults, then the system-wide row, then the row of the current year. The constructor claims the
 * single instance slot and loads the defaults; AttachSession takes over what the login collected
 * and reloads the lists from the database, and DetachSession goes back to the defaults. A
 * financial entity with its own text gets separate lists, and one without shares the system's.
 * Entity rows and the lists parsed from them are cached, and a full reload empties these caches,
 * so references into them do not outlive it. Full reloads and dictionary changes end by telling
 * the registered listeners.
 */
#include "QelProgram.h"
#include "QelWriteGuard.h"

#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelSecret.h"
#include "QelSystemIni.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelVariant.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qel {

namespace {

// Who changes a record and when, for the audit columns the datasets fill on
// every save (and the change history): the logged user, and the server's
// clock as the login read it, carried on by the workstation's.
class ProgramDataSetSession : public DataSetSession {
public:
    // The difference between the two clocks is fixed here, once. With a server time of 10:05 and a
    // workstation time of 10:00 the offset is five minutes, so at 11:00 local ServerTime gives
    // 11:05. A server time of 0 means unknown and leaves the workstation's clock as it is.
    ProgramDataSetSession(std::int64_t userKey, TDateTime serverTimeAtLogin)
        : userKey_(userKey), offset_(serverTimeAtLogin != 0 ? serverTimeAtLogin - Now() : 0)
    {
    }
    std::int64_t UserKey() override { return userKey_; }
    TDateTime ServerTime() override { return Now() + offset_; }

private:
    std::int64_t userKey_;
    TDateTime offset_;
};


// The slot for the one program object: filled by the constructor, emptied by the destructor. It is
// atomic because Current may be asked from any thread.
std::atomic<TQelProgram*> g_instance{nullptr};

// Default texts by owner. The mutex is needed because registration is static and takes no program
// object, so the owner-thread rule does not cover it.
struct DefaultParams {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> texts;   // owner, text in registration order
};

// Bottom layer of params_. A section of the same name read from the database replaces the one here
// whole, so a code missing there is not filled in from this text.
const char* kFrameworkDefaults =
    "[SladuTyp]\n"
    "O=Otwarcie bazy danych\n"
    "Z=Zamkniecie bazy danych\n"
    "D=Usuwanie rekordu pliku\n"
    "I=Internet\n"
    "X=Odblokowanie użytkownika\n"
    "U=Inne\n"
    "[SladuKod]\n"
    "P=Poprawne\n"
    "B=Błędne\n"
    "[PracujacegoTyp]\n"
    "O=Otwarcie bazy\n"
    "G=Inne prace\n"
    "Y=Systemowe\n"
    "L=Słowniki różne\n"
    "P=Definiowanie planu kont\n"
    "D=Definicje różne zależne od roku\n"
    "A=Definiowanie automatów\n"
    "K=Definiowanie PK\n"
    "Q=Księgowanie PK\n"
    "R=Definiowanie rejestrów\n"
    "S=Księgowanie w rejestrach\n"
    "B=Definicje kasy/banku/dokumentów\n"
    "C=Księgowanie kasy/banku\n"
    "T=Definiowanie faktur/zakupów\n"
    "U=Fakturowanie\n"
    "E=Definiowanie ewid.pomocniczej\n"
    "F=Wprowadzanie ewid.pomocniczej\n"
    "H=Opis dekretacji magazynu/apteki\n"
    "N=Księgowanie w magazynie/aptece\n"
    "V=Definiowanie dok.środków trw.\n"
    "X=Księgowanie dok.środków trw.\n"
    "J=Akceptacja dokumentów\n"
    "M=Zamykanie miesiąca\n"
    "W=Edycja danych pacjenta\n"
    "I=Inne\n"
    "1=Definicje naliczeń czynszów\n"
    "2=Naliczenia czynszowe\n"
    "3=Definicje rozrachunków czynszowych\n"
    "4=Księgowanie rozrachunków czynszowych\n"
    "5=Naliczenia odsetek czynszowych\n"
    "6=Definicje dekretacji czynszowych\n"
    "7=Definicje dekretacji płacowych\n"
    "[GrupyLokali]\n"
    "A=Ambulatorium\n"
    "O=Sala chorych oddziału\n"
    "T=Intensywna terapia\n"
    "L=Laboratorium\n"
    "D=Administracja\n"
    "X=Pozostałe\n"
    "[RodzajeLozek]\n"
    "O=Odziałowe\n"
    "T=Intensywna terapia\n"
    "P=Położnicze\n"
    "D=Dostawka\n"
    "X=Pozostałe\n"
    "[StanyLozek]\n"
    "W=Wolne\n"
    "Z=Zajęte\n"
    "R=Remont\n"
    "[PlecLozka]\n"
    "M=Męskie\n"
    "K=Żeńskie\n"
    "[EtapyPACS]\n"
    "N=Nowe badanie\n"
    "Z=Zarejestrowane\n"
    "P=Rozpoczęte\n"
    "W=Wykonane\n"
    "T=Opis roboczy\n"
    "D=Opisane\n"
    "R=ZatwieRdzone\n";

// Created on first use, so a subsystem can register from a static initializer in any order. The
// object is deliberately not destroyed, which keeps it usable while other statics are being torn
// down at exit. The framework's own text goes in first and therefore leads the combined text.
DefaultParams& Defaults()
{
    static DefaultParams* d = [] {
        auto* p = new DefaultParams;
        p->texts.emplace_back("framework", kFrameworkDefaults);
        return p;
    }();
    return *d;
}

// Puts every key of the source over the target, section by section.
void MergeKeys(TQelParamList& target, const TQelParamList& source)
{
    for (int i = 0; i < source.Count(); ++i) {
        const ParamSection& section = source.Get(i);
        std::string name = source.SectionName(i);
        ParamSection& into = target.GetSection(name);
        for (int k = 0; k < section.Count(); ++k) {
            std::string key = section.Names(k);
            // A line with a blank key cannot be matched by name, so it is appended as it stands.
            if (Trim(key).empty()) {
                into.Add(section.Get(k));
                continue;
            }
            // An existing key is overwritten in its place and a new one goes to the end: A=1, B=2
            // merged with B=3, C=4 gives A=1, B=3, C=4.
            int at = into.IndexOfName(key);
            if (at >= 0)
                into.Put(at, section.Get(k));
            else
                into.Add(section.Get(k));
        }
    }
}

// Replaces whole sections of the target by those of the source.
void MergeSections(TQelParamList& target, const TQelParamList& source)
{
    // Unlike MergeKeys, nothing of a replaced section survives: A=1, B=2 replaced by B=3, C=4
    // leaves just B=3, C=4. Sections the source does not have stay untouched.
    for (int i = 0; i < source.Count(); ++i)
        target.GetSection(source.SectionName(i)).SetText(source.Get(i).Text());
}

// A NULL column comes back as an empty string, so callers can parse the result without a check of
// their own.
std::string ReadText(Transaction& tr, const std::string& sql, const std::vector<Variant>& params = {})
{
    Variant v = QueryValue(tr, sql, params);
    return v.IsNull() ? std::string() : v.AsString();
}

// True when the path is a real directory, owned by the user running the process and closed to
// group and others. It makes one level only, so the parent must exist.
bool SecureOwnDirectory(const std::string& path)
{
    // An existing entry is not a failure yet; the checks below decide whether it can be used.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // lstat does not follow a symbolic link, so a link at this path fails the directory test even
    // when it points to a directory.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // Any group or other bit calls for tightening: 0755 & 077 is 055, so chmod sets 0700. This
    // comes after the owner test, so another user's directory is refused before any change of
    // mode.
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

} // namespace

TQelProgram::TQelProgram(std::string programId, std::string programName, double programVersion,
                         double requiredDatabaseVersion)
    : programId_(std::move(programId)),
      programName_(std::move(programName)),
      programVersion_(programVersion),
      requiredDatabaseVersion_(requiredDatabaseVersion),
      ownerThread_(std::this_thread::get_id())
{
    // toupper needs a value in the unsigned char range; a negative char passed directly would be
    // undefined behaviour.
    for (char& c : programId_)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The exchange succeeds only while the slot is empty. A second object throws here, before it
    // could replace the log hooks of the first.
    TQelProgram* expected = nullptr;
    if (!g_instance.compare_exchange_strong(expected, this))
        throw Error("Obiekt programu już istnieje; drugi nie może zostać utworzony");
    // No connection exists yet, so this loads just the registered defaults.
    LoadSystemLists();
    // A write a module left outside a transaction goes to the program log
    // where the build lets it through.
    SetUnguardedWriteLog([this](const std::string& line) { log_.LogAppend(line); });
    // What the user was told, with who and where, for whoever reads the log.
    SetShownErrorLog([this](const std::string& text) {
        // Empty parts are left out together with their comma. User "jan", unit "A" and context
        // "Okno" give "Komunikat błędu (użytkownik jan, jednostka A, Okno): ..."; with none of
        // them the brackets disappear too.
        std::string where = userId_.empty() ? std::string() : "użytkownik " + userId_;
        if (!orgUnitName_.empty())
            where += (where.empty() ? "" : ", ") + std::string("jednostka ") + orgUnitName_;
        if (ErrorContext)
            if (const std::string context = ErrorContext(); !context.empty())
                where += (where.empty() ? "" : ", ") + context;
        log_.LogAppend("Komunikat błędu" + (where.empty() ? std::string() : " (" + where + ")") + ": " + text);
        // On disk before the user sees the message.
        log_.LogWrite();
    });
}

TQelProgram::~TQelProgram()
{
    // Both hooks captured this object, so they are taken off before anything else is torn down.
    // Otherwise a later error message would call into a destroyed program.
    SetShownErrorLog({});
    SetUnguardedWriteLog({});
    log_.LogWrite();
    ReleaseDataSetSession();
    TQelProgram* expected = this;
    g_instance.compare_exchange_strong(expected, nullptr);
}

// The datasets stop naming this program's user (a session set since by
// someone else is left alone).
void TQelProgram::ReleaseDataSetSession()
{
    // Runs from both DetachSession and the destructor; once the pointer is reset, a second call
    // changes nothing.
    if (dataSetSession_ && dataSetSession_.get() == CurrentDataSetSession())
        SetDataSetSession(nullptr);
    dataSetSession_.reset();
}

TQelProgram* TQelProgram::Current()
{
    // The fields of the object have no locks of their own. Giving nullptr to other threads keeps
    // their code from reaching the state this way, so callers must be ready for it.
    TQelProgram* p = g_instance.load();
    if (p && p->ownerThread_ == std::this_thread::get_id())
        return p;
    return nullptr;
}

void TQelProgram::RegisterDefaultParams(const std::string& owner, const std::string& text)
{
    DefaultParams& d = Defaults();
    std::lock_guard lock(d.mutex);
    // Registering an owner again replaces its text but keeps its place in the order. A program
    // object that already exists sees the change at its next LoadSystemLists.
    for (auto& entry : d.texts)
        if (entry.first == owner) {
            entry.second = text;
            return;
        }
    d.texts.emplace_back(owner, text);
}

std::string TQelProgram::DefaultParamsText()
{
    DefaultParams& d = Defaults();
    std::lock_guard lock(d.mutex);
    std::string all;
    for (const auto& entry : d.texts) {
        all += entry.second;
        // Without the line break, a text ending in "A=1" would run into the next owner's header as
        // "A=1[B]" and that section would be lost. The emptiness test guards back() when the first
        // text is empty.
        if (!all.empty() && all.back() != '\n')
            all += '\n';
    }
    return all;
}

std::string TQelProgram::ComputerName() const
{
    // The buffer is zeroed and its last byte withheld from gethostname, so a name cut to fit still
    // ends with a terminator.
    char buf[256] = {};
    if (::gethostname(buf, sizeof(buf) - 1) != 0)
        return {};
    return buf;
}

std::string TQelProgram::UserName() const
{
    if (userFirstName_.empty())
        return userLastName_;
    if (userLastName_.empty())
        return userFirstName_;
    return userFirstName_ + " " + userLastName_;
}

void TQelProgram::LoadIniFile(const std::string& path)
{
    iniFile_ = LoadSystemIni(path);
    log_.SetFileName(LogFileSetting(iniFile_));
    // The working folder may come from the ini text, so the remembered one is forgotten and
    // TempDirectory works it out again on its next call.
    tempDirectory_.clear();
}

void TQelProgram::SetIniText(const std::string& text)
{
    iniFile_.SetParamText(text);
    log_.SetFileName(LogFileSetting(iniFile_));
    tempDirectory_.clear();
}

// Takes ownership of the connections in the state. The organisational unit and financial entity
// are not part of it and keep their values; the reload at the end needs database_ and refreshes
// the entity's row if one is set.
void TQelProgram::AttachSession(SessionState state)
{
    database_ = std::move(state.database);
    baseName_ = std::move(state.baseName);
    dataBaseVersion_ = state.dataBaseVersion;
    connectionId_ = state.connectionId;
    connectionTime_ = state.connectionTime;
    sysdba_ = state.sysdba;
    userKey_ = state.userKey;
    userId_ = std::move(state.userId);
    userFirstName_ = std::move(state.userFirstName);
    userLastName_ = std::move(state.userLastName);
    userGroup_ = std::move(state.userGroup);
    userRights_.SetParamText(state.userRightsText);
    userPotwAnuluj_ = userRights_.ReadAsBoolean("Ogolne", "PotwierdzenieAnulowania", false);
    userWPortalu_ = state.userWPortalu;
    extraConnections_ = std::move(state.extraConnections);
    connected_ = database_ != nullptr;
    if (connected_) {
        // The connection time serves as the server's clock reading from which the audit times are
        // carried on.
        dataSetSession_ = std::make_shared<ProgramDataSetSession>(userKey_, connectionTime_);
        SetDataSetSession(dataSetSession_);
    }
    ReloadSystemAndEntityData();
}

// Hands out the most recently stored attachment first. The list has no lock, so taking and
// returning must not run at the same time on different threads.
std::unique_ptr<Connection> TQelProgram::TakeExtraConnection()
{
    if (extraConnections_.empty())
        return nullptr;
    std::unique_ptr<Connection> c = std::move(extraConnections_.back());
    extraConnections_.pop_back();
    return c;
}

void TQelProgram::ReturnExtraConnection(std::unique_ptr<Connection> connection)
{
    if (connection && connected_ && connection->Connected())
        extraConnections_.push_back(std::move(connection));
}

// Empties the session in an order that matters at the end: database_ is reset before
// LoadSystemLists, which then stops after the defaults. A connection someone still holds through
// DatabaseShared stays alive until they let go. The entity is zeroed directly, so
// FinancialEntityChanged is not called, and dictionary listeners are not told either.
void TQelProgram::DetachSession()
{
    ReleaseDataSetSession();
    extraConnections_.clear();
    database_.reset();
    connected_ = false;
    dokumentyConnected_ = false;
    connectionId_ = 0;
    connectionTime_ = 0;
    sysdba_ = false;
    communitiesUsed_ = false;
    userKey_ = 0;
    userId_.clear();
    userFirstName_.clear();
    userLastName_.clear();
    userGroup_.clear();
    userRights_.ClearAll();
    userPotwAnuluj_ = false;
    userWPortalu_ = false;
    ewus_ = {};
    kolce_ = {};
    dilo_ = {};
    orgUnitKey_ = 0;
    orgUnitOwner_ = 0;
    orgUnitName_.clear();
    orgUnitGroup_.clear();
    podmiotFinansowy_ = 0;
    LoadSystemLists();
}

// Starts from nothing on each call: group marks and entity caches go too, so references got from
// ProgramParams or GetPodmiotRecord for an entity are no longer valid. Callers that need the
// yearly groups back must save loadedGroups_ first, as ReloadSystemData does.
void TQelProgram::LoadSystemLists()
{
    params_.SetParamText(DefaultParamsText());
    variables_.ClearAll();
    formats_.ClearAll();
    entityParams_.clear();
    entityVariables_.clear();
    podmioty_.clear();
    loadedGroups_.clear();
    startedYear_ = 0;
    systemYear_ = 0;
    systemMonth_ = 0;
    wPortalu_ = false;
    if (!database_)
        return;
    Transaction tr(*database_, {TransactionMode::ReadOnly});
    {
        // The inner block ends the result set and the statement before the transaction is
        // committed below.
        Statement st(tr, "SELECT ZMIENNE, WYKAZYDANYCH, FORMATY, WPORTALU FROM SYSTEMU_DANE");
        ResultSet rs = st.Open();
        if (rs.Next()) {
            variables_.SetParamText(rs.Value(0).AsString());
            MergeSections(params_, TQelParamList(rs.Value(1).AsString()));
            formats_.SetParamText(rs.Value(2).AsString());
            wPortalu_ = Trim(rs.Value(3).AsString()) == "T";
        }
    }
    {
        Statement st(tr, "SELECT ROK, MIESIAC, ZMIENNE, WYKAZYDANYCH, FORMATY FROM SYSTEM WHERE BIEZACY = 'T'");
        ResultSet rs = st.Open();
        if (rs.Next()) {
            systemYear_ = static_cast<int>(rs.Value(0).AsInteger());
            systemMonth_ = static_cast<int>(rs.Value(1).AsInteger());
            // Variables and formats of the year are laid over the system-wide ones key by key,
            // dictionaries section by section. If the system row has DateFormat=a and
            // DateTimeFormat=b and the year has just DateFormat=c, the result is c and b.
            MergeKeys(variables_, TQelParamList(rs.Value(2).AsString()));
            MergeSections(params_, TQelParamList(rs.Value(3).AsString()));
            MergeKeys(formats_, TQelParamList(rs.Value(4).AsString()));
        }
    }
    startedYear_ = static_cast<int>(QueryValue(tr, "SELECT MIN(ROK) FROM SYSTEM").AsInteger());
    tr.Commit();
    // Called last, after the commit, so what it generates lies over the stored sections and its
    // queries do not run inside this transaction.
    if (GeneratedSystemDictionaries)
        GeneratedSystemDictionaries(*database_, params_);
}

void TQelProgram::SetPodmiotFinansowy(int firmKey)
{
    // The new key is stored before the callback, so the handler already reads it from
    // PodmiotFinansowy. Setting the same key again calls nothing.
    const bool changed = firmKey != podmiotFinansowy_;
    podmiotFinansowy_ = firmKey;
    if (changed && FinancialEntityChanged)
        FinancialEntityChanged();
}

// Gives the entity's own list, parsed on first use. Without a row or with blank text it returns
// the system list itself, not a copy, so a change made through the reference is then seen by the
// whole program.
TQelParamList& TQelProgram::EntityList(std::map<int, TQelParamList>& cache, int entity, bool variables)
{
    auto found = cache.find(entity);
    if (found != cache.end())
        return found->second;
    // Loading the record erases this entity's entries in both list caches, so the parsed list may
    // be stored only after this call.
    const TQelPodmiotRecord& rec = GetPodmiotRecord(entity);
    const std::string& text = variables ? rec.zmienne : rec.wykazyDanych;
    if (rec.klucz == 0 || Trim(text).empty())
        return variables ? variables_ : params_;
    return cache.emplace(entity, TQelParamList(text)).first->second;
}

TQelParamList& TQelProgram::ProgramParams(int entity)
{
    if (entity <= 0)
        return params_;
    return EntityList(entityParams_, entity, false);
}

TQelParamList& TQelProgram::ProgramVariables(int entity)
{
    if (entity <= 0)
        return variables_;
    return EntityList(entityVariables_, entity, true);
}

// Read from the system-wide variables, whatever entity is set; 0 when the key is absent.
int TQelProgram::CurrentFirmKey()
{
    return variables_.ReadAsInteger("Firma", "Klucz", 0);
}

std::string TQelProgram::DisplayDateFormat() const
{
    return formats_.ReadAsString("Display", "DateFormat");
}

std::string TQelProgram::DisplayDateTimeFormat() const
{
    return formats_.ReadAsString("Display", "DateTimeFormat");
}

// The argument is matched with FIRMA, not with KLUCZ. A missing row is cached as an empty record
// too, so it is not queried again until a refresh or a full reload.
const TQelPodmiotRecord& TQelProgram::GetPodmiotRecord(int entity, bool refresh)
{
    static const TQelPodmiotRecord kEmpty;
    if (entity <= 0)
        return kEmpty;
    auto found = podmioty_.find(entity);
    if (found != podmioty_.end() && !refresh)
        return found->second;
    TQelPodmiotRecord rec;
    if (database_) {
        Transaction tr(*database_, {TransactionMode::ReadOnly});
        Statement st(tr, "SELECT KLUCZ, FIRMA, ROK, MIESIAC, ZMIENNE, WYKAZYDANYCH, ROCZNE FROM PODMIOTY_FINANSOWE "
                         "WHERE FIRMA = ?");
        st.SetParams({Variant(entity)});
        ResultSet rs = st.Open();
        if (rs.Next()) {
            rec.klucz = static_cast<int>(rs.Value(0).AsInteger());
            rec.firma = static_cast<int>(rs.Value(1).AsInteger());
            rec.rok = static_cast<int>(rs.Value(2).AsInteger());
            rec.miesiac = static_cast<int>(rs.Value(3).AsInteger());
            rec.zmienne = rs.Value(4).AsString();
            rec.wykazyDanych = rs.Value(5).AsString();
            rec.roczne = rs.Value(6).AsString();
        }
        rs.Close();
        tr.Commit();
    }
    // Both lists were parsed from the previous texts of this row; the next ProgramParams or
    // ProgramVariables builds them from the new ones.
    entityParams_.erase(entity);
    entityVariables_.erase(entity);
    return podmioty_[entity] = std::move(rec);
}

// A negative key counts as none. The details are cleared first, so an unknown key stays set but
// with an empty name and owner 0. Call it after AttachSession: without a database just the key is
// kept, and attaching does not read the details later.
void TQelProgram::SetOrgUnitKey(int key)
{
    orgUnitKey_ = key > 0 ? key : 0;
    orgUnitOwner_ = 0;
    orgUnitName_.clear();
    orgUnitGroup_.clear();
    if (orgUnitKey_ == 0 || !database_)
        return;
    Transaction tr(*database_, {TransactionMode::ReadOnly});
    Statement st(tr, "SELECT NAZWA, GRUPA, FIRMA FROM ZAKLADY WHERE KLUCZ = ?");
    st.SetParams({Variant(orgUnitKey_)});
    ResultSet rs = st.Open();
    if (rs.Next()) {
        orgUnitName_ = Trim(rs.Value(0).AsString());
        orgUnitGroup_ = Trim(rs.Value(1).AsString());
        orgUnitOwner_ = static_cast<int>(rs.Value(2).AsInteger());
    }
    rs.Close();
    tr.Commit();
}

void TQelProgram::SetDictionary(const std::string& group, const std::string& name, DictionaryLoadMode mode,
                                const std::string& text)
{
    // Group "2024" and name "VAT" give the section "2024:VAT"; with a blank group it is plain
    // "VAT". The change lives in params_ only, so a full reload drops it unless the database holds
    // it as well.
    const std::string section = Trim(group).empty() ? name : group + ":" + name;
    if (mode == DictionaryLoadMode::Clear)
        params_.GetSection(section).SetText(text);
    else {
        // The text is parsed as a section of a temporary list, so that MergeKeys can match it key
        // by key with the existing one.
        TQelParamList source;
        source.GetSection(section).SetText(text);
        MergeKeys(params_, source);
    }
    // A group marked here counts as loaded: LoadProgramGroup then skips it unless told always, and
    // ReloadSystemData reads it again.
    if (!Trim(group).empty()) {
        bool known = false;
        for (const auto& g : loadedGroups_)
            known = known || g == group;
        if (!known)
            loadedGroups_.push_back(group);
    }
    NotifyDictionary(group, name);
}

int TQelProgram::AddDictionaryListener(DictionaryListener listener)
{
    // Numbers count up from 1 and are not given out again after a removal, so an old id cannot
    // remove a newer listener.
    int id = nextListenerId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void TQelProgram::RemoveDictionaryListener(int id)
{
    listeners_.erase(id);
}

void TQelProgram::NotifyDictionary(const std::string& group, const std::string& name)
{
    // A listener may remove itself while being told.
    auto copy = listeners_;
    // The lookup in the live map skips a listener that an earlier one removed during this round.
    // One added meanwhile is not in the copy and is first told next time. Calls follow the order
    // of registration.
    for (auto& [id, listener] : copy)
        if (listener && listeners_.count(id))
            listener(group, name);
}

// Installs the lists of one year into params_ without telling the listeners. A group asked for
// before login is just recorded; AttachSession then loads it through ReloadSystemData.
void TQelProgram::LoadProgramGroup(const std::string& group, bool always)
{
    const std::string g = Trim(group);
    if (g.empty())
        return;
    bool loaded = false;
    for (const auto& known : loadedGroups_)
        loaded = loaded || known == g;
    if (loaded && !always)
        return;
    if (!loaded)
        loadedGroups_.push_back(g);
    if (!database_)
        return;
    int year = 0;
    try {
        // Text that does not start with a number, or one too large for int, makes stoi throw. The
        // group then stays recorded but brings no sections.
        year = std::stoi(g);
    } catch (...) {
        return;
    }
    Transaction tr(*database_, {TransactionMode::ReadOnly});
    std::string text = ReadText(tr, "SELECT WYKAZYDANYCH FROM SYSTEM WHERE ROK = ?", {Variant(year)});
    tr.Commit();
    // Yearly sections are named year + ":" + name; unprefixed ones get the year.
    TQelParamList yearly(text);
    // A generated section replaces a stored one of the same name before both go into the
    // parameters.
    if (GeneratedYearDictionaries)
        MergeSections(yearly, TQelParamList(GeneratedYearDictionaries(*database_, year)));
    for (int i = 0; i < yearly.Count(); ++i) {
        std::string name = yearly.SectionName(i);
        // For group "2024", "VAT" becomes "2024:VAT" while "2024:VAT" stays as it is; searching
        // from position 0 matches the prefix alone.
        if (name.rfind(g + ":", 0) != 0)
            name = g + ":" + name;
        params_.GetSection(name).SetText(yearly.Get(i).Text());
    }
}

void TQelProgram::ReloadSystemData()
{
    // Copied because LoadSystemLists clears the list of groups. Listeners are told once at the
    // end, with both names empty to mean that anything may have changed.
    std::vector<std::string> groups = loadedGroups_;
    LoadSystemLists();
    for (const auto& g : groups)
        LoadProgramGroup(g, true);
    NotifyDictionary(std::string(), std::string());
}

void TQelProgram::ReloadSystemAndEntityData()
{
    ReloadSystemData();
    // The refresh is forced because a listener told just before may already have put the row back
    // in the cache.
    if (podmiotFinansowy_ > 0)
        GetPodmiotRecord(podmiotFinansowy_, true);
}

// The most specific value wins: the section's own key, then the entity's year, then the system's.
// With system year 2024 and entity year 2023, a section without the key gives 2023 and one holding
// 2022 gives 2022.
int TQelProgram::ProcessedYear(const std::string& section, int entity)
{
    int base = systemYear_;
    if (entity > 0) {
        const TQelPodmiotRecord& rec = GetPodmiotRecord(entity);
        if (rec.klucz != 0 && rec.rok > 0)
            base = rec.rok;
    }
    if (Trim(section).empty())
        return base;
    return ProgramVariables(entity).ReadAsInteger(section, "RokPrzetwarzany", base);
}

// Resolved apart from the year: an entity with a year but with month 0 takes the month of the
// system.
int TQelProgram::ProcessedMonth(const std::string& section, int entity)
{
    int base = systemMonth_;
    if (entity > 0) {
        const TQelPodmiotRecord& rec = GetPodmiotRecord(entity);
        if (rec.klucz != 0 && rec.miesiac > 0)
            base = rec.miesiac;
    }
    if (Trim(section).empty())
        return base;
    return ProgramVariables(entity).ReadAsInteger(section, "MiesiacPrzetwarzany", base);
}

// With 2024 and month 3 being processed, every month of 2025 is open, and so are 2024/3 and
// 2024/0, while 2024/2 is closed. Of 2023 only month 13 is open; earlier years are closed
// altogether.
bool TQelProgram::IsPeriodOpen(int month, int year, const std::string& section, int entity)
{
    const int py = ProcessedYear(section, entity);
    const int pm = ProcessedMonth(section, entity);
    if (year > py)
        return true;
    if (year == py)
        return month == 0 || month >= pm;
    return year == py - 1 && month == 13;
}

// The result is remembered until the ini text is loaded again. A folder from the settings is taken
// as given, neither created nor checked here.
std::string TQelProgram::TempDirectory()
{
    if (!tempDirectory_.empty())
        return tempDirectory_;
    std::string dir = Trim(WorkingFolderSetting(iniFile_));
    if (dir.empty()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        std::string candidate;
        // The runtime folder must pass the test itself before "qel" is made in it. If either
        // fails, the per-user folder under /tmp is tried, such as /tmp/qel-1000 for user id 1000;
        // when that fails too the call throws, and the next one starts over.
        if (runtime && *runtime && SecureOwnDirectory(runtime)) {
            candidate = std::string(runtime) + "/qel";
            if (!SecureOwnDirectory(candidate))
                candidate.clear();
        }
        if (candidate.empty()) {
            candidate = "/tmp/qel-" + std::to_string(::getuid());
            if (!SecureOwnDirectory(candidate))
                throw Error("Nie można utworzyć prywatnego katalogu roboczego : " + candidate);
        }
        dir = candidate;
    }
    // Both branches leave dir non-empty, which back() requires.
    if (dir.back() != '/')
        dir += '/';
    tempDirectory_ = dir;
    return tempDirectory_;
}

std::string TQelProgram::TempFileName()
{
    // One generator per thread, seeded once, so threads share no generator state and need no lock.
    static thread_local std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> dist(0, 99999999);
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Counted in local time: 01:02:03.456 gives 3723 * 1000 + 456 = 3723456. For user 7 and random
    // number 42 the name ends in "7_42_3723456".
    const long long ms =
        (static_cast<long long>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1000
        + std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return TempDirectory() + std::to_string(userKey_) + "_" + std::to_string(dist(rng)) + "_" + std::to_string(ms);
}

// Looks for a login in the person's own settings first and then, if these allow it, in the firm's.
// The settings are read from the database rather than from userRights_, because another person's
// key may be given; 0 or below means the logged user. The target is emptied first, so an early
// return leaves no earlier login behind.
void TQelProgram::LoadServiceLogin(TQelServiceLogin& target, const std::string& prefix, int installation, int userKey)
{
    target = {};
    const int person = userKey > 0 ? userKey : userKey_;
    if (!database_ || person <= 0)
        return;
    Transaction tr(*database_, {TransactionMode::ReadOnly});
    TQelParamList rights(ReadText(tr, "SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(person)}));
    tr.Commit();

    SecretKey key;
    bool keyLoaded = false;
    // The key is loaded when the first protected value turns up and kept for the rest of the call,
    // so logins stored otherwise do not need it.
    auto reveal = [&](const std::string& stored, const std::string& column) {
        if (IsProtectedSecret(stored) && !keyLoaded) {
            key = LoadSecretKey(iniFile_);
            keyLoaded = true;
        }
        return RevealSecret(stored, column, key);
    };

    // For "EWUS" and installation 2 the section is "EWUS.2" if it holds a user name, otherwise
    // "EWUS". Name and password are then read from the same section, so they stay a pair.
    std::string section = prefix;
    if (installation > 0) {
        section = prefix + "." + std::to_string(installation);
        if (Trim(rights.ReadAsString(section, "USR")).empty())
            section = prefix;
    }
    target.usr = Trim(rights.ReadAsString(section, "USR"));
    target.psw = reveal(rights.ReadAsString(section, "PSW"), "OSOBY.PRAWA");
    target.idntLek = Trim(rights.ReadAsString(prefix, "IdntLek"));
    target.instNFZ = installation;
    target.jestUSR = !target.usr.empty();
    // The firm's login is used when the person has none and the Ogolny setting is on. It tries
    // "EWUS.2.USR" and then "EWUS.USR", taking the password from the same level. jestUSR stays
    // false, which tells callers the login is not the person's own.
    if (!target.jestUSR && rights.ReadAsBoolean(prefix, "Ogolny", false)) {
        std::string base = prefix + "." + std::to_string(installation);
        std::string usr = installation > 0 ? Trim(variables_.ReadAsString("Firma", base + ".USR")) : std::string();
        std::string psw;
        if (!usr.empty())
            psw = variables_.ReadAsString("Firma", base + ".PSW");
        else {
            usr = Trim(variables_.ReadAsString("Firma", prefix + ".USR"));
            psw = variables_.ReadAsString("Firma", prefix + ".PSW");
        }
        target.usr = usr;
        target.psw = reveal(psw, "SYSTEMU_DANE.ZMIENNE");
    }
    target.jestDOSTEP = !target.usr.empty();
}

// Must run before eWUS is read. The single record is overwritten by each call, also one made for
// another person, and it is emptied by DetachSession; the two methods below work alike.
void TQelProgram::OdczytEwus(int installation, int userKey)
{
    LoadServiceLogin(ewus_, "EWUS", installation, userKey);
}

void TQelProgram::OdczytKolce(int installation, int userKey)
{
    LoadServiceLogin(kolce_, "KOLCE", installation, userKey);
}

void TQelProgram::OdczytDilo(int installation, int userKey)
{
    LoadServiceLogin(dilo_, "DILO", installation, userKey);
}

} // namespace qel
