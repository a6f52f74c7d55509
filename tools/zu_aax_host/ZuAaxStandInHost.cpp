#include "ZuAaxStandInHost.h"

#include "ZuAaxHostCollection.h"
#include "ZuAaxHostComponentDescriptor.h"
#include "ZuAaxHostEffectDescriptor.h"
#include "ZuAaxHostPageTable.h"
#include "ZuAaxHostPropertyMap.h"
#include "ZuAaxHostServices.h"

#include <map>

namespace uid = zu::aax::uid;

namespace
{
/** Names made objects by kind and count: "propertyMap#1", "propertyMap#2". */
class NameCounter
{
public:
    std::string next (const std::string& kind) { return kind + "#" + std::to_string (++m_counts[kind]); }

private:
    std::map<std::string, int> m_counts;
};

template <class Object>
ZuAaxHostPtr<Object> makeIfOffered (const std::set<int>& versions, ZuAaxHostLog& log, const char* name)
{
    return versions.empty() ? ZuAaxHostPtr<Object>() : makeHostObject<Object> (log, name, versions);
}
} // namespace

ZuAaxStandInHost::ZuAaxStandInHost()
    : ZuAaxStandInHost (Options())
{
}

ZuAaxStandInHost::ZuAaxStandInHost (const Options& options)
    : m_viewContainer (std::make_unique<ZuAaxHostViewContainer> (m_log, "viewContainer", options.viewContainer))
{
    if (options.descriptionHost)
        m_descriptionHost = makeHostObject<ZuAaxHostDescriptionHost> (m_log, "descriptionHost");

    m_controller = makeIfOffered<ZuAaxHostController> (options.controller, m_log, "controller");
    m_transport = makeIfOffered<ZuAaxHostTransport> (options.transport, m_log, "transport");
    m_automation = makeIfOffered<ZuAaxHostAutomation> (options.automation, m_log, "automation");
    m_pageTableFactory = makeIfOffered<ZuAaxHostPageTableFactory> (options.pageTableFactory, m_log, "pageTableFactory");
    m_hostProcessorDelegate = makeIfOffered<ZuAaxHostProcessorDelegate> (options.hostProcessorDelegate, m_log, "hostProcessorDelegate");

    if (options.componentFactory)
    {
        m_componentFactory = makeHostObject<ZuAaxHostComponentFactory> (m_log, "componentFactory");
        auto names = std::make_shared<NameCounter>();
        auto& log = m_log;

        const auto teach = [&] (const zu::aax::Uid& component, auto maker) { m_componentFactory->offer (component, maker); };

        teach (uid::hostServicesComponent, [&log, names, versions = options.hostServices] { return new ZuAaxHostServices (log, names->next ("hostServices"), versions); });
        teach (uid::pageTableComponent, [&log, names, versions = options.pageTable] { return new ZuAaxHostPageTable (log, names->next ("pageTable"), versions); });
        teach (uid::collectionComponent, [&log, names, versions = options.collection] { return new ZuAaxHostCollection (log, names->next ("collection"), versions); });
        teach (uid::effectDescriptorComponent, [&log, names, versions = options.effectDescriptor] { return new ZuAaxHostEffectDescriptor (log, names->next ("effectDescriptor"), versions); });
        teach (uid::componentDescriptorComponent, [&log, names, versions = options.componentDescriptor] { return new ZuAaxHostComponentDescriptor (log, names->next ("componentDescriptor"), versions); });

        teach (uid::propertyMapComponent, [&log, names, versions = options.propertyMap] { return new ZuAaxHostPropertyMap (log, names->next ("propertyMap"), versions); });
    }

    m_unknown = makeHostObject<ZuAaxHostUnknown> (m_log, "hostUnknown");
    for (IACFUnknown* service : { m_controller ? m_controller->unknown() : nullptr,
                                  m_transport ? m_transport->unknown() : nullptr,
                                  m_automation ? m_automation->unknown() : nullptr,
                                  m_pageTableFactory ? m_pageTableFactory->unknown() : nullptr,
                                  m_hostProcessorDelegate ? m_hostProcessorDelegate->unknown() : nullptr,
                                  m_descriptionHost ? m_descriptionHost->unknown() : nullptr,
                                  m_componentFactory ? m_componentFactory->unknown() : nullptr })
        m_unknown->hold (service);
}

ZuAaxStandInHost::~ZuAaxStandInHost() = default;

std::vector<std::string> ZuAaxStandInHost::unreleased() const
{
    // The host unknown holds one more on each service it answers for.
    const std::vector<std::pair<const ZuAaxHostObjectBase*, int32_t>> expected {
        { m_unknown.get(), 1 },
        { m_controller.get(), 2 },
        { m_transport.get(), 2 },
        { m_automation.get(), 2 },
        { m_pageTableFactory.get(), 2 },
        { m_hostProcessorDelegate.get(), 2 },
        { m_descriptionHost.get(), 2 },
        { m_componentFactory.get(), 2 },
    };

    std::vector<std::string> found;
    for (const auto& [object, count] : expected)
        if (object != nullptr && object->refCount() != count)
            found.push_back (object->name() + " (" + std::to_string (object->refCount()) + ")");

    if (m_componentFactory)
    {
        for (auto* made : m_componentFactory->made())
        {
            const auto* object = dynamic_cast<const ZuAaxHostObjectBase*> (made);
            if (object != nullptr && object->refCount() != 1)
                found.push_back (object->name() + " (" + std::to_string (object->refCount()) + ")");
            // The collection's own reference to the definition it hands out.
            if (const auto* collection = dynamic_cast<const ZuAaxHostCollection*> (made); collection != nullptr)
                if (const auto* definition = collection->definition(); definition->refCount() != 1)
                    found.push_back (definition->name() + " (" + std::to_string (definition->refCount()) + ")");
        }
    }
    return found;
}
