#include "ZuAaxDescriptionTree.h"

#include "ZuAaxHostComponentDescriptor.h"
#include "ZuAaxHostText.h"

#include <map>

namespace zu::aax_host
{

namespace
{
using OpNames = std::map<int, const char*>;

// Op numbers for each kind match the numbers the host objects pass to call(); an op not listed
// prints as "op" plus its number, so op 1 on a collection reads "op1 (...)".
const std::map<std::string, OpNames> opNamesByKind {
    { "collection", { { 5, "AddEffect" }, { 6, "SetManufacturerName" }, { 7, "AddPackageName" }, { 8, "SetPackageVersion" }, { 9, "SetProperties" } } },
    { "effectDescriptor", { { 1, "AddComponent" }, { 2, "AddName" }, { 3, "AddCategory" }, { 5, "AddProcPtr" }, { 6, "SetProperties" }, { 8, "AddMeterDescription" } } },
    { "componentDescriptor", { { 3, "AddAudioIn" }, { 4, "AddAudioOut" }, { 5, "AddAudioBufferLength" }, { 8, "AddSideChainIn" }, { 9, "AddDataInPort" }, { 10, "AddAuxOutputStem" }, { 11, "AddPrivateData" }, { 14, "AddProcessProc_Native" }, { 15, "AddProcessProc_TI" }, { 16, "AddMeters" }, { 18, "AddProcessProc" } } },
    { "propertyMap", { { 1, "GetProperty" }, { 2, "AddProperty" }, { 3, "RemoveProperty" }, { 6, "GetPointerProperty" }, { 7, "AddPointerProperty" } } },
};

// "componentDescriptor#1" gives "componentDescriptor"; a name without '#' comes back whole,
// because find returns npos and substr then takes the rest.
std::string kindOf (const std::string& name)
{
    return name.substr (0, name.find ('#'));
}

// Properties that hold four-character codes: manufacturer, product, both plug-in IDs.
bool holdsCode (const std::string& property)
{
    return property == "11" || property == "12" || property == "13" || property == "14";
}

std::string callLine (const std::string& kind, const ZuAaxHostLog::Call& call, const ZuAaxHostComponentDescriptor* component)
{
    // at() finds its kind here because descriptionTree skips every kind missing from the table
    // before calling.
    const auto& names = opNamesByKind.at (kind);
    const auto name = names.find (call.op);
    std::string line = name != names.end() ? name->second : "op" + std::to_string (call.op);

    std::vector<std::string> args = call.args;
    // Arguments logged in hexadecimal become "<pointer>", so the tree reads the same from run to
    // run.
    for (auto& arg : args)
        if (arg.rfind ("0x", 0) == 0)
            arg = "<pointer>";

    // AddMeters logs field, ids pointer and count. The pointer at index 1 is replaced by a
    // bracketed, space-separated list of quoted four-character IDs. These are the IDs the
    // component kept from its latest AddMeters call.
    if (name != names.end() && std::string (name->second) == "AddMeters" && component != nullptr && args.size() == 3)
    {
        std::string ids;
        for (const uint32_t id : component->meterIds())
            ids += (ids.empty() ? "" : " ") + ("'" + fourCharacters (id) + "'");
        args[1] = "[" + ids + "]";
    }
    // The meter ID was logged as a decimal number and is shown as its four characters.
    if (name != names.end() && std::string (name->second) == "AddMeterDescription" && ! args.empty())
        args[0] = "'" + fourCharacters ((uint32_t) std::stoul (args[0])) + "'";
    // AddProperty logs the property number and its value. Only for the code-holding properties 11
    // to 14 is the value read as a signed number and shown as characters.
    if (name != names.end() && std::string (name->second) == "AddProperty" && args.size() == 2 && holdsCode (args[0]))
        args[1] = "'" + fourCharacters ((uint32_t) std::stol (args[1])) + "'";

    line += " (";
    for (size_t i = 0; i < args.size(); ++i)
        line += (i > 0 ? ", " : "") + args[i];
    return line + ")";
}
} // namespace

std::string descriptionTree (ZuAaxStandInHost& host)
{
    std::string tree;
    // Without a component factory, nothing was made, and the tree is empty.
    if (host.componentFactory() == nullptr)
        return tree;

    auto& log = host.log();
    for (auto* made : host.componentFactory()->made())
    {
        const std::string name = ZuAaxHostObjectBase::nameOf (made);
        const std::string kind = kindOf (name);
        if (opNamesByKind.count (kind) == 0)
            continue;

        // Null for objects that are not component descriptors, which leaves callLine's meter
        // rewrite out for them.
        const auto* component = dynamic_cast<const ZuAaxHostComponentDescriptor*> (made);
        tree += name + "\n";
        for (const auto& call : log.callsTo (name))
            tree += "    " + callLine (kind, call, component) + "\n";
    }
    return tree;
}

} // namespace zu::aax_host
