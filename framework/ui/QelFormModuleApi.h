#pragma once
// The C interface between the program and a form module (a shared library
// loaded at run time). Text crosses it as UTF-8; arguments and results as
// JSON text. A module exports Install, UnInstall and FormInstall.
#ifdef __cplusplus
extern "C" {
#endif

#define QEL_FORM_MODULE_API_VERSION 1

// What the program hands a module for one form.
typedef struct QelFormInterface {
    int version;                 // QEL_FORM_MODULE_API_VERSION
    const char* identifier;      // the identifier the form asked for
    const char* formClass;       // the form's class name
    const char* input;           // the input object's fields as a JSON object
    void* context;               // passed back to the calls below
    // Asks the form for data / runs a function of the form; the result is
    // JSON text valid until the next call of the same kind.
    const char* (*DataCall)(void* context, const char* name, const char* argumentsJson);
    const char* (*FunctionCall)(void* context, const char* name, const char* argumentsJson);
} QelFormInterface;

// A module's object attached to one form.
typedef struct QelFormModuleObject {
    int version;
    void* self;
    const char* events;          // handled event names, ";"-joined
    void (*Call)(void* self, const char* event, const char* argumentsJson);
    // Detaches (running the module's own uninstall when asked) and frees self.
    void (*Release)(void* self, int runUnInstall);
} QelFormModuleObject;

typedef int (*QelModuleInstallFn)(void);     // 0 = ready
typedef void (*QelModuleUnInstallFn)(void);
// Null when the module does not take that identifier.
typedef const QelFormModuleObject* (*QelModuleFormInstallFn)(const QelFormInterface* form);

#ifdef __cplusplus
}
#endif
