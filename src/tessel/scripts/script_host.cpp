#include "tessel/scripts/script_host.h"

#include "tessel/scripts/script_jobs.h"
#include "tessel/scripts/script_memory.h"
#include "tessel/scripts/script_throw_site.h"
#include "tessel/scripts/script_watchdog.h"

#include "vbscript/engine.h"

#include <QJSEngine>
#include <QJSManagedValue>
#include <QStringList>

#include <algorithm>
#include <map>

namespace tessel {

namespace {

const QString kScriptFile = QStringLiteral("script");

// The host's part of a JavaScript engine, made once per engine from the global object, the
// callback fields' buffer and their empty entry:
// - object() builds one named object: a function per member. A method of at most four
//   parameters calls the call method of its arity on its own member call, given the arguments as
//   they are (fewer come as undefined, which the call takes for left out; more go the generic way,
//   which refuses them); any other member goes through the bridge's invoke with an array of its
//   arguments. The member named `fast` (a method of two) first reads the callback fields: its
//   first argument the callback's registration, its second a field code the array holds.
// - call() calls ALGO_OnQuote with the handle whose fields the array holds (NaN for none); it
//   answers `missing` when the script has no such function; what it throws, an Error or not, it
//   lets through to the host. Any other member call may change what the array shows (it can
//   close the registration), so it lets the array go for the rest of the callback, as drop()
//   does after a failed one.
// - describe() turns a thrown value into [text, line, file] (the line and file of an Error, 0 and
//   '' for other values), callables() lists the global object's own functions as [name, function,
//   ...]. Both run script code (a toString, a getter), so the host calls them only in a watched
//   call; callables() reads values through their descriptors, which never calls a getter, with the
//   engine's own functions taken before any script ran.
const char kEngineKit[] =
    "(function (global, buffer, none) {"
    "  var held = NaN, table = new Float64Array(buffer), size = table.length, missing = {};"
    "  var names = Object.getOwnPropertyNames, own = Object.getOwnPropertyDescriptor, text = String, error = Error;"
    "  function maker(bridge, object, names, calls, params, fast) {"
    "    var o = {};"
    "    names.forEach(function (name, k) {"
    "      var generic = function () { held = NaN; return bridge.invoke(object, k, Array.prototype.slice.call(arguments)); };"
    "      var c = calls[k] ? calls[k]['call' + params[k]] : null;"
    "      switch (c ? (name === fast && params[k] === 2 ? 'fast' : params[k]) : -1) {"
    "      case 'fast': o[name] = function (a, b, m) {"
    "          if (a === held && m === undefined && b === (b | 0) && b >= 0 && b < size) { var v = table[b]; if (v !== none) return v; }"
    "          return m === undefined ? c(a, b) : generic(a, b, m);"
    "        }; break;"
    "      case 0: o[name] = function (m) { held = NaN; return m === undefined ? c() : generic(m); }; break;"
    "      case 1: o[name] = function (a, m) { held = NaN; return m === undefined ? c(a) : generic(a, m); }; break;"
    "      case 2: o[name] = function (a, b, m) { held = NaN; return m === undefined ? c(a, b) : generic(a, b, m); }; break;"
    "      case 3: o[name] = function (a, b, d, m) { held = NaN; return m === undefined ? c(a, b, d) : generic(a, b, d, m); }; break;"
    "      case 4: o[name] = function (a, b, d, e, m) { held = NaN; return m === undefined ? c(a, b, d, e) : generic(a, b, d, e, m); }; break;"
    "      default: o[name] = generic;"
    "      }"
    "    });"
    "    return o;"
    "  }"
    "  return {"
    "    object: maker,"
    "    missing: missing,"
    "    first: function () { return table[0]; },"
    "    drop: function () { held = NaN; },"
    "    call: function (h, t, fields) {"
    "      var f = global.ALGO_OnQuote;"
    "      if (typeof f !== 'function') return missing;"
    "      held = fields;"
    "      f(h, t);"
    "      held = NaN;"
    "    },"
    "    describe: function (e) {"
    "      var s, line = 0, file = '';"
    "      try { s = text(e); } catch (x) { s = 'uncaught ' + typeof e; }"
    "      try { if (e instanceof error) { line = e.lineNumber | 0; file = text(e.fileName); } } catch (x) {}"
    "      return [s, line, file];"
    "    },"
    "    callables: function () {"
    "      var k = names(global), r = [];"
    "      for (var i = 0; i < k.length; i++) {"
    "        var d = own(global, k[i]);"
    "        if (d && typeof d.value === 'function') { r[r.length] = k[i]; r[r.length] = d.value; }"
    "      }"
    "      return r;"
    "    }"
    "  };"
    "})";

const std::u16string kOnQuote = u"ALGO_OnQuote";

bool isJavaScript(std::u16string_view name)
{
    const QString n = QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())).toLower();
    return n == QLatin1String("javascript") || n == QLatin1String("jscript");
}

bool isVBScript(std::u16string_view name)
{
    return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())).toLower() == QLatin1String("vbscript");
}

// The engine keeps a call's arguments on a stack of its own, which it does not check while a
// spread fills it: `Math.max(...prices)` of 600,000 prices ended the process. It sizes that stack
// once, when the process makes its first engine, from QV4_JS_MAX_STACK_SIZE (4 MB when unset):
// 512 MB of address space, of which only what a call uses is ever backed, holds the spread of any
// array a script can keep within its bound (32 M elements of 8 bytes). Recursion stays limited by
// the engine's call depth.
void reserveJavaScriptStack()
{
    static const bool reserved = [] {
        if (!qEnvironmentVariableIsSet("QV4_JS_MAX_STACK_SIZE"))
            qputenv("QV4_JS_MAX_STACK_SIZE", QByteArray::number(512 << 20));
        return true;
    }();
    (void)reserved;
}

// VBScript's number face of the quote object's read: a registration's field as its object gives
// it (FieldNumber, the one function GetData answers through too), or false for the general call.
bool fieldNumber(void* context, std::int64_t hSym, std::int64_t code, vbs::Value& r)
{
    const std::optional<quonda::OVQuoteFields::Number> n = static_cast<quonda::OVQuoteFields*>(context)->FieldNumber(hSym, code);
    if (!n)
        return false;
    if (n->isLong)
        r.setLong(static_cast<std::int32_t>(n->value));
    else
        r.setDouble(n->value);
    return true;
}

} // namespace

ScriptHost::ScriptHost(std::chrono::milliseconds callLimit, std::size_t memoryBound) : memoryBound_(memoryBound)
{
    // The watchdog interrupts whichever engine is current; engines are replaced only between
    // calls, never while one is armed.
    watchdog_ = std::make_unique<ScriptWatchdog>(
        [this](bool on) {
            std::lock_guard lock(engines_);
            interruptEngines(on);
        },
        callLimit, std::chrono::milliseconds(50),
        [this](bool firstLook) {
            // A JavaScript call's heap: as measured before it, and what the process took since.
            if (!measured_.load(std::memory_order_relaxed))
                return false;
            const std::size_t now = residentBytes();
            if (firstLook)
                callResident_ = now;
            const std::size_t grown = now > callResident_ ? now - callResident_ : 0;
            return heap_.load(std::memory_order_relaxed) + grown > memoryBound_;
        });
    newEngine();
}

ScriptHost::~ScriptHost()
{
    watchdog_.reset();
    vb_.reset();
    kit_ = missing_ = describe_ = callables_ = QJSValue();
    callOnQuote_ = QJSManagedValue();
    jobs_.reset();
    global_ = QJSValue();
    engine_.reset();
    bridge_.reset();
}

void ScriptHost::interruptEngines(bool on)
{
    const bool set = on || stopped_.load();
    if (engine_)
        engine_->setInterrupted(set);
    if (vb_)
        vb_->setInterrupted(set);
}

void ScriptHost::Stop()
{
    stopped_ = true;
    std::lock_guard lock(engines_);
    interruptEngines(true);
}

void ScriptHost::threw()
{
    if (throwHook_)
        throwHook_();
}

void ScriptHost::newEngine()
{
    measured_ = false;
    heap_ = 0;
    kit_ = missing_ = describe_ = callables_ = QJSValue();
    callOnQuote_ = QJSManagedValue();
    jobs_.reset();
    fieldSource_ = nullptr;
    fields_.reset();
    global_ = QJSValue();
    {
        // Out of Stop's reach first, then ended outside the lock.
        std::unique_ptr<QJSEngine> engine;
        std::unique_ptr<vbs::Engine> vb;
        {
            std::lock_guard lock(engines_);
            engine = std::move(engine_);
            vb = std::move(vb_);
        }
        engine.reset();
        bridge_.reset();
    }
    setProcedures({});
    // A stopped host gets no engine: every operation fails.
    if (stopped_)
        return;
    if (isVBScript(language_)) {
        // The script shows no dialogs of its own: MsgBox and InputBox are refused.
        auto vb = std::make_unique<vbs::Engine>(memoryBound_);
        vb->runtime().allowUI = false;
        std::lock_guard lock(engines_);
        vb_ = std::move(vb);
        interruptEngines(false);
        return;
    }
    if (!isJavaScript(language_))
        return;
    reserveJavaScriptStack();
    {
        auto engine = std::make_unique<QJSEngine>();
        std::lock_guard lock(engines_);
        engine_ = std::move(engine);
        interruptEngines(false);
    }
    global_ = engine_->globalObject();
    bridge_ = std::make_unique<ScriptBridge>(engine_.get());
    QJSEngine::setObjectOwnership(bridge_.get(), QJSEngine::CppOwnership);
    fields_ = std::make_unique<ScriptCallbackFields>();
    kit_ = engine_->evaluate(QString::fromLatin1(kEngineKit))
               .call({global_, engine_->toScriptValue(fields_->buffer()), QJSValue(ScriptCallbackFields::kNone)});
    callOnQuote_ = QJSManagedValue(kit_.property(QStringLiteral("call")), engine_.get());
    missing_ = kit_.property(QStringLiteral("missing"));
    describe_ = kit_.property(QStringLiteral("describe"));
    callables_ = kit_.property(QStringLiteral("callables"));
    jobs_ = std::make_unique<ScriptJobs>(*engine_);
    const QJSValue first = kit_.property(QStringLiteral("first"));
    fields_->checkShared([&first] { return first.call(); });
    // Array buffers keep their bytes outside the engine's heap, where the bound between calls
    // would not see them: a script gets the language's classic objects without them (the kit
    // made its one view above).
    for (const char* name : {"ArrayBuffer", "SharedArrayBuffer", "DataView", "Atomics", "Int8Array", "Uint8Array",
                             "Uint8ClampedArray", "Int16Array", "Uint16Array", "Int32Array", "Uint32Array",
                             "Float32Array", "Float64Array"})
        global_.deleteProperty(QString::fromLatin1(name));
    heap_ = heldBytes();
    floor_ = heap_;
    measured_ = true;
}

std::size_t ScriptHost::heldBytes()
{
    return javaScriptHeap(*engine_);
}

void ScriptHost::beginJavaScriptCall()
{
    watchdog_->arm();
    jobs_->allow(true);
}

ScriptHost::Ending ScriptHost::endJavaScriptCall()
{
    jobs_->allow(false);
    if (watchdog_->disarm())
        return watchdog_->firedForMemory() ? Ending::OutOfMemory : Ending::Stopped;
    // Between calls, at most once a tick: the heap as it is, collected first once it has grown by
    // more than half the room below the bound that the last collection left (half the bound at
    // first). The watchdog adds a call's growth to this figure, and the engine collects on its own
    // only now and then: uncollected, the figure could hold close to the bound of earlier calls'
    // garbage, and a script holding a third of the bound was stopped by a call that grew by a
    // sixth of it. Now it holds at most half that room of garbage, so a script within the bound is
    // stopped during a call for earlier garbage only when the call alone takes more than half the
    // room; and a heap that does not grow costs no collection.
    if (!watchdog_->measureDue())
        return Ending::Ran;
    heap_ = heldBytes();
    floor_ = std::min<std::size_t>(floor_, heap_);
    const std::size_t room = floor_ < memoryBound_ ? memoryBound_ - floor_ : 0;
    if (heap_ <= std::min(memoryBound_, floor_ + room / 2))
        return Ending::Ran;
    engine_->collectGarbage();
    heap_ = heldBytes();
    floor_ = heap_;
    return heap_ <= memoryBound_ ? Ending::Ran : Ending::OutOfMemory;
}

void ScriptHost::SetLanguage(std::u16string_view name)
{
    language_ = std::u16string(name.substr(0, 40));
    newEngine();
}

void ScriptHost::Reset()
{
    newEngine();
}

void ScriptHost::AddObject(const std::u16string& name, platform::Dispatch* object,
                           const std::vector<std::u16string>& members, CallbackFields fields)
{
    if (vb_) {
        std::vector<vbs::NumberFace> faces;
        if (fields.numbers)
            faces.push_back({fields.member,
                             [](void* context, std::span<const std::int64_t> args, vbs::Value& r) {
                                 return args.size() == 2 && fieldNumber(context, args[0], args[1], r);
                             },
                             fields.numbers, &fieldNumber});
        vb_->AddObject(name, object, members, std::move(faces));
        return;
    }
    if (!engine_)
        return;
    // The kit's maker and the global object's setters may meet the script's code (its own
    // setters, a prototype it changed), so they run in a watched call.
    beginJavaScriptCall();
    addJavaScriptObject(name, object, members, std::move(fields));
    endJavaScriptCall();
}

void ScriptHost::addJavaScriptObject(const std::u16string& name, platform::Dispatch* object,
                                     const std::vector<std::u16string>& members, CallbackFields fields)
{
    const int index = bridge_->add(name, object, members);
    const auto& added = bridge_->targets()[static_cast<std::size_t>(index)].members;
    QJSValue names = engine_->newArray(static_cast<uint>(members.size()));
    QJSValue calls = engine_->newArray(static_cast<uint>(members.size()));
    QJSValue params = engine_->newArray(static_cast<uint>(members.size()));
    for (std::size_t k = 0; k < members.size(); ++k) {
        const auto at = static_cast<quint32>(k);
        names.setProperty(at, QString::fromStdU16String(members[k]));
        calls.setProperty(at, added[k].call ? engine_->newQObject(added[k].call.get()) : QJSValue(QJSValue::NullValue));
        params.setProperty(at, added[k].params);
    }
    const QJSValue built = kit_.property(QStringLiteral("object"))
                               .call({engine_->newQObject(bridge_.get()), index, names, calls, params,
                                      QString::fromStdU16String(fields.member)});
    if (built.isError())
        return;
    if (fields.source)
        fieldSource_ = std::move(fields.source);
    QJSValue global = engine_->globalObject();
    global.setProperty(QString::fromStdU16String(name), built);
    for (const std::u16string& m : members)
        global.setProperty(QString::fromStdU16String(m), built.property(QString::fromStdU16String(m)));
}

bool ScriptHost::AddCode(const std::u16string& code)
{
    if (vb_) {
        watchdog_->arm();
        const bool ok = vb_->AddCode(code);
        watchdog_->disarm();
        if (!ok) {
            keepVBError();
            return false;
        }
        setProcedures(vb_->Procedures());
        errorLine_ = -1;
        return true;
    }
    if (!engine_)
        return false;
    const QString text = QString::fromStdU16String(code);
    codeLines_.clear();
    for (const QString& line : text.split(QLatin1Char('\n')))
        codeLines_.push_back((line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line).toStdU16String());

    if (!evaluateWatched(text, kScriptFile, {}, true))
        return false;
    errorLine_ = -1;
    return true;
}

std::vector<std::u16string> ScriptHost::newFunctions(const QJSValue& before, const QJSValue& after)
{
    // What the global object held before: a function that is new, or replaced, is the script's.
    std::map<QString, QJSValue> old;
    for (int k = 0, n = before.property(QStringLiteral("length")).toInt(); k + 1 < n; k += 2)
        old.emplace(before.property(static_cast<quint32>(k)).toString(), before.property(static_cast<quint32>(k + 1)));
    std::vector<std::u16string> procedures;
    for (int k = 0, n = after.property(QStringLiteral("length")).toInt(); k + 1 < n; k += 2) {
        const QString name = after.property(static_cast<quint32>(k)).toString();
        const auto was = old.find(name);
        if (was == old.end() || !was->second.strictlyEquals(after.property(static_cast<quint32>(k + 1))))
            procedures.push_back(name.toStdU16String());
    }
    return procedures;
}

bool ScriptHost::ExecuteStatement(const std::u16string& statement)
{
    if (vb_) {
        watchdog_->arm();
        const bool ok = vb_->ExecuteStatement(statement);
        watchdog_->disarm();
        if (!ok)
            keepVBError();
        return ok;
    }
    if (!engine_)
        return false;
    return evaluateWatched(QString::fromStdU16String(statement), QStringLiteral("statement"), statement);
}

bool ScriptHost::evaluateWatched(const QString& text, const QString& file, const std::u16string& statement,
                                 bool listProcedures)
{
    QStringList trace;
    beginJavaScriptCall();
    QJSValue before;
    if (listProcedures)
        before = callables_.call();
    const QJSValue result = engine_->evaluate(text, file, 1, &trace);
    const bool failed = result.isError() || !trace.isEmpty();
    QJSValue described;
    std::vector<std::u16string> procedures;
    if (failed) {
        threw();
        described = describe_.call({result});
    } else {
        jobs_->runPending();
        if (listProcedures)
            procedures = newFunctions(before, callables_.call());
    }
    const Ending ending = endJavaScriptCall();
    if (ending == Ending::Ran && !failed) {
        if (listProcedures)
            setProcedures(std::move(procedures));
        return true;
    }
    keepError(described, throwSites(trace), statement, ending);
    return false;
}

bool ScriptHost::RunOnQuote(std::int64_t hSym, std::int16_t tag)
{
    if (!engine_ && !vb_)
        return false;
    if (!hasOnQuote_)
        return false;
    if (vb_) {
        // The registration handle whole, as RegSymbol gave it (a Long, or a Double above 32
        // bits), so the script compares it with its own handles; the tag as a 2-byte integer.
        vbs::Value args[] = {vbs::fromVariant(platform::Variant(static_cast<std::int64_t>(hSym))), vbs::Value::integer(tag)};
        watchdog_->arm();
        const bool ok = vb_->Run(kOnQuote, args);
        watchdog_->disarm();
        if (!ok)
            keepVBError();
        return ok;
    }
    const double held = fields_->fill(fieldSource_, hSym);
    beginJavaScriptCall();
    // The managed call leaves what the callback threw pending in the engine, with the frames
    // of the throw, which the host reads before it takes the value: anything thrown ends the
    // script, an Error or not.
    const QJSValue result = callOnQuote_.call({QJSValue(static_cast<double>(hSym)), QJSValue(static_cast<int>(tag)), QJSValue(held)});
    const bool missing = result.strictlyEquals(missing_);
    const bool failed = engine_->hasError();
    std::vector<ThrowSite> sites;
    QJSValue described;
    if (failed) {
        threw();
        sites = lastThrowSites(*engine_);
        described = describe_.call({engine_->catchError()});
    } else {
        jobs_->runPending();
    }
    const Ending ending = endJavaScriptCall();
    if (ending != Ending::Ran || failed) {
        // Stopped in the callback, the kit still holds the fields: a later statement reads the
        // object.
        kit_.property(QStringLiteral("drop")).call();
        keepError(described, sites, {}, ending);
        return false;
    }
    return !missing;
}

void ScriptHost::setProcedures(std::vector<std::u16string> procedures)
{
    procedures_ = std::move(procedures);
    hasOnQuote_ = std::find(procedures_.begin(), procedures_.end(), kOnQuote) != procedures_.end();
}

std::u16string ScriptHost::stoppedText() const
{
    return u"the script ran longer than " + QString::number(watchdog_->limit().count() / 1000.0).toStdU16String() +
           u" s and was stopped";
}

void ScriptHost::keepVBError()
{
    const auto& e = vb_->lastError();
    if (!e)
        return;
    hasError_ = true;
    error_ = {};
    error_.description = e->interrupted ? stoppedText() : e->description;
    error_.source = e->source;
    error_.line = e->line;
}

void ScriptHost::keepError(const QJSValue& described, const std::vector<ThrowSite>& sites, const std::u16string& statement,
                           Ending ending)
{
    hasError_ = true;
    error_ = {};
    ThrowSite at;   // where a stop lands the engine does not say
    if (ending == Ending::Stopped) {
        error_.description = stoppedText();
    } else if (ending == Ending::OutOfMemory) {
        error_.description = u"RangeError: Out of memory";
    } else {
        const QString description = described.property(0).toString();
        error_.description = description.toStdU16String();
        // Too deep a recursion is thrown as a function is entered, in a frame at its first line
        // (a comment's, or the declaration's): the call that went too deep is the frame below.
        const std::size_t first = description.endsWith(QLatin1String("Maximum call stack size exceeded.")) ? 1 : 0;
        if (sites.size() > first)
            at = sites[first];
        else if (isScriptFile(described.property(2).toString()))
            at = {described.property(1).toInt(), described.property(2).toString()};
    }
    error_.line = std::max(at.line, 0);
    const bool inStatement = error_.line == 0 || at.file.endsWith(QLatin1String("statement"));
    error_.source = inStatement ? statement : codeLine(error_.line);
}

std::u16string ScriptHost::codeLine(int line) const
{
    if (line < 1 || line > static_cast<int>(codeLines_.size()))
        return {};
    return codeLines_[static_cast<std::size_t>(line - 1)];
}

std::u16string ScriptHost::ProcedureName(int index) const
{
    if (index < 0 || index >= ProcedureCount())
        return {};
    return procedures_[static_cast<std::size_t>(index)];
}

const std::u16string& ScriptHost::ErrorText()
{
    errorText_.clear();
    if ((!engine_ && !vb_) || !hasError_)
        return errorText_;
    // Past the limit the source line is cut (then the description): the line number stays.
    const std::u16string tail =
        error_.line > 0 ? u"; in line " + QString::number(error_.line).toStdU16String() : std::u16string(u"; line unknown");
    std::u16string text = u"Error: " + error_.description;
    if (error_.line > 0 || !error_.source.empty())
        text += u", ";
    const std::size_t room = static_cast<std::size_t>(kErrorTextLimit) - tail.size();
    if (text.size() + error_.source.size() <= room)
        text += error_.source;
    else if (text.size() + 3 < room)
        text += error_.source.substr(0, room - text.size() - 3) + u"...";
    else
        text.resize(room);
    errorText_ = text + tail;
    errorLine_ = error_.line;
    hasError_ = false;
    return errorText_;
}

} // namespace tessel
