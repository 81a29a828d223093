#pragma once
// The one program object of a process: identity and versions, the logged-in
// user, the organisational unit and financial entity, the parameter lists
// (system.ini, parameters, variables, formats), processed periods, working
// files and the program log. It belongs to the thread that created it.
#include "QelDateTime.h"
#include "QelParamList.h"
#include "QelProgramLog.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qel {

class Connection;
class DataSetSession;

// Where the program's eWUŚ (and KOLCE_/DILO_) login comes from.
struct TQelServiceLogin {
    std::string usr;
    std::string psw;          // clear text, in memory only
    std::string idntLek;
    int instNFZ = 0;
    bool jestUSR = false;     // a user name of the person's own was found
    bool jestDOSTEP = false;  // some user name (own or the firm's) was found
};

// A cached row of Podmioty_finansowe.
struct TQelPodmiotRecord {
    int klucz = 0;
    int firma = 0;
    int rok = 0;
    int miesiac = 0;
    std::string zmienne;
    std::string wykazyDanych;
    std::string roczne;
};

// How SetDictionary stores the text: Clear replaces the section, Merge puts
// each key of the text over the section's keys.
enum class DictionaryLoadMode { Clear, Merge };

class TQelProgram {
public:
    TQelProgram(std::string programId, std::string programName, double programVersion,
                double requiredDatabaseVersion);
    ~TQelProgram();
    TQelProgram(const TQelProgram&) = delete;
    TQelProgram& operator=(const TQelProgram&) = delete;

    // The program object on the thread that created it; nullptr elsewhere or
    // when there is none.
    static TQelProgram* Current();

    // Built-in default parameter text: each subsystem registers its sections
    // (dictionaries) once, before login; ProgramParams starts from them.
    static void RegisterDefaultParams(const std::string& owner, const std::string& text);
    static std::string DefaultParamsText();

    // --- identity and versions
    const std::string& ProgramId() const { return programId_; }
    const std::string& ProgramName() const { return programName_; }
    double ProgramVersion() const { return programVersion_; }
    double RequiredDatabaseVersion() const { return requiredDatabaseVersion_; }
    double DataBaseVersion() const { return dataBaseVersion_; }
    const std::string& BaseName() const { return baseName_; }
    bool Connected() const { return connected_; }
    bool DokumentyConnected() const { return dokumentyConnected_; }
    void SetDokumentyConnected(bool value) { dokumentyConnected_ = value; }
    int ConnectionId() const { return connectionId_; }
    // When this connection was opened (PRACUJACY/SLAD.OTWARCIEBAZY).
    TDateTime ConnectionTime() const { return connectionTime_; }
    std::string ComputerName() const;

    // --- the logged-in user (UserKey 0 or below: nobody)
    int UserKey() const { return userKey_; }
    const std::string& UserId() const { return userId_; }
    std::string UserName() const;   // first name, blank, surname
    const std::string& UserFirstName() const { return userFirstName_; }
    const std::string& UserLastName() const { return userLastName_; }
    const std::string& UserGroup() const { return userGroup_; }
    bool UserPotwAnuluj() const { return userPotwAnuluj_; }
    bool UserWPortalu() const { return userWPortalu_; }
    bool WPortalu() const { return wPortalu_; }
    // The server user of the attachment (CURRENT_USER) is SYSDBA.
    bool IsSysdba() const { return sysdba_; }
    // True the first time in a session: the communities shortcut of the
    // rights is written to the trail once per session.
    bool FirstCommunitiesUse() { return !std::exchange(communitiesUsed_, true); }
    // The user's settings text (Osoby.PRAWA).
    TQelParamList& UserRightsText() { return userRights_; }

    // --- eWUŚ and the two other services kept in the same layout
    void OdczytEwus(int installation, int userKey = 0);
    void OdczytKolce(int installation, int userKey = 0);
    void OdczytDilo(int installation, int userKey = 0);
    const TQelServiceLogin& eWUS() const { return ewus_; }
    const TQelServiceLogin& KOLCE() const { return kolce_; }
    const TQelServiceLogin& DILO() const { return dilo_; }

    // --- organisational unit and financial entity
    void SetOrgUnitKey(int key);
    int OrgUnitKey() const { return orgUnitKey_; }
    int OrgUnitOwner() const { return orgUnitOwner_; }
    const std::string& OrgUnitName() const { return orgUnitName_; }
    const std::string& OrgUnitGroup() const { return orgUnitGroup_; }
    int PodmiotFinansowy() const { return podmiotFinansowy_; }
    // A change of the entity calls FinancialEntityChanged.
    void SetPodmiotFinansowy(int firmKey);
    std::function<void()> FinancialEntityChanged;
    // The entity of a firm; an empty record (klucz 0) when there is none.
    const TQelPodmiotRecord& GetPodmiotRecord(int entity, bool refresh = false);
    int StartedYear() const { return startedYear_; }

    // --- parameter lists (never fail; owned by the program object)
    TQelParamList& IniFile() { return iniFile_; }
    TQelParamList& ProgramParams(int entity = 0);
    TQelParamList& GetParams() { return ProgramParams(0); }
    TQelParamList& ProgramVariables(int entity = 0);
    TQelParamList& ProgramFormats() { return formats_; }
    int CurrentFirmKey();
    std::string DisplayDateFormat() const;
    std::string DisplayDateTimeFormat() const;

    // --- dictionaries
    using DictionaryListener = std::function<void(const std::string& group, const std::string& name)>;
    void SetDictionary(const std::string& group, const std::string& name, DictionaryLoadMode mode,
                       const std::string& text);
    int AddDictionaryListener(DictionaryListener listener);
    void RemoveDictionaryListener(int id);
    // Loads the yearly data lists of a group (a year) unless already loaded;
    // the sections GeneratedYearDictionaries gives for that year join them.
    void LoadProgramGroup(const std::string& group, bool always = false);
    // Dictionaries a program generates from tables for a year (a whole
    // parameter text), installed by the program; they live only in the
    // loaded parameters and are never stored. Null: none.
    std::function<std::string(Connection& database, int year)> GeneratedYearDictionaries;
    // Dictionaries a program generates from tables into the parameters of
    // the system data (of no entity) at every load; like the yearly ones
    // they are never stored. Null: none.
    std::function<void(Connection& database, TQelParamList& params)> GeneratedSystemDictionaries;
    void ReloadSystemData();
    void ReloadSystemAndEntityData();

    // --- processed periods (section empty: the program's own period)
    int ProcessedYear(const std::string& section = std::string(), int entity = 0);
    int ProcessedMonth(const std::string& section = std::string(), int entity = 0);
    bool IsPeriodOpen(int month, int year, const std::string& section = std::string(), int entity = 0);
    bool IsMonthOpen(int month, int year) { return IsPeriodOpen(month, year); }
    int GetProcessedMonth() { return ProcessedMonth(); }

    // --- working files
    // The working folder, created private (0700) when the setting is absent;
    // always ends with "/".
    std::string TempDirectory();
    // Folder + user key + "_" + random + "_" + milliseconds since midnight.
    // Creates nothing: callers create the file exclusively (O_CREAT|O_EXCL).
    std::string TempFileName();

    // --- program log ([PROGRAM] LOG)
    void LogAppend(const std::string& text) { log_.LogAppend(text); }
    // Where the user is working (window, form), for the log line of every
    // error message shown; set by the main window.
    std::function<std::string()> ErrorContext;
    void LogWrite() { log_.LogWrite(); }
    ProgramLog& Log() { return log_; }

    // --- the main connection, set by the login (nullptr when not connected)
    Connection* Database() const { return database_.get(); }
    std::shared_ptr<Connection> DatabaseShared() const { return database_; }
    // An extra attachment opened at login for a worker thread; nullptr when
    // none is left. The caller owns it from then on.
    std::unique_ptr<Connection> TakeExtraConnection();
    // An attachment taken by TakeExtraConnection given back when its worker
    // is done, for the next one; dropped when it is closed or no session is on.
    void ReturnExtraConnection(std::unique_ptr<Connection> connection);

    // Login and logout fill and clear the session state through this.
    struct SessionState {
        std::shared_ptr<Connection> database;
        std::string baseName;
        double dataBaseVersion = 0;
        int connectionId = 0;
        TDateTime connectionTime = 0;
        bool sysdba = false;
        int userKey = 0;
        std::string userId;
        std::string userFirstName;
        std::string userLastName;
        std::string userGroup;
        std::string userRightsText;
        bool userWPortalu = false;
        std::vector<std::unique_ptr<Connection>> extraConnections;
    };
    void AttachSession(SessionState state);
    void DetachSession();

    // Loads system.ini and points the program log at its [PROGRAM] LOG.
    void LoadIniFile(const std::string& path);
    void SetIniText(const std::string& text);

private:
    void ReleaseDataSetSession();
    void LoadSystemLists();
    void LoadServiceLogin(TQelServiceLogin& target, const std::string& prefix, int installation, int userKey);
    void NotifyDictionary(const std::string& group, const std::string& name);
    TQelParamList& EntityList(std::map<int, TQelParamList>& cache, int entity, bool variables);

    std::string programId_;
    std::string programName_;
    double programVersion_ = 0;
    double requiredDatabaseVersion_ = 0;
    double dataBaseVersion_ = 0;
    std::string baseName_;
    bool connected_ = false;
    bool dokumentyConnected_ = false;
    int connectionId_ = 0;
    TDateTime connectionTime_ = 0;
    // Names the logged user and the server's time in the datasets' audit columns.
    std::shared_ptr<DataSetSession> dataSetSession_;
    std::thread::id ownerThread_;

    int userKey_ = 0;
    std::string userId_;
    std::string userFirstName_;
    std::string userLastName_;
    std::string userGroup_;
    bool userPotwAnuluj_ = false;
    bool userWPortalu_ = false;
    bool wPortalu_ = false;
    bool sysdba_ = false;
    bool communitiesUsed_ = false;
    TQelParamList userRights_;

    TQelServiceLogin ewus_;
    TQelServiceLogin kolce_;
    TQelServiceLogin dilo_;

    int orgUnitKey_ = 0;
    int orgUnitOwner_ = 0;
    std::string orgUnitName_;
    std::string orgUnitGroup_;
    int podmiotFinansowy_ = 0;
    int startedYear_ = 0;
    int systemYear_ = 0;
    int systemMonth_ = 0;
    std::map<int, TQelPodmiotRecord> podmioty_;

    TQelParamList iniFile_;
    TQelParamList params_;
    TQelParamList variables_;
    TQelParamList formats_;
    std::map<int, TQelParamList> entityParams_;
    std::map<int, TQelParamList> entityVariables_;
    std::vector<std::string> loadedGroups_;

    int nextListenerId_ = 1;
    std::map<int, DictionaryListener> listeners_;

    std::string tempDirectory_;
    ProgramLog log_;
    std::shared_ptr<Connection> database_;
    std::vector<std::unique_ptr<Connection>> extraConnections_;
};

} // namespace qel
