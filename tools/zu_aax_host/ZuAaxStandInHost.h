#pragma once

#include "ZuAaxHostAutomation.h"
#include "ZuAaxHostComponentFactory.h"
#include "ZuAaxHostController.h"
#include "ZuAaxHostDescriptionHost.h"
#include "ZuAaxHostLog.h"
#include "ZuAaxHostPageTableFactory.h"
#include "ZuAaxHostProcessorDelegate.h"
#include "ZuAaxHostPtr.h"
#include "ZuAaxHostTransport.h"
#include "ZuAaxHostUnknown.h"
#include "ZuAaxHostViewContainer.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

/** An AAX host of our own, for tests: one host unknown that answers for a
    controller, transport, automation, page-table factory, host-processor
    delegate, description host and component factory, each in the versions
    the options name (leave a set empty to leave the service out). The
    factory makes host services, page tables, collections, descriptors and
    property maps in their chosen versions. A view container stands apart:
    the host owns it.

    Every call on any of these objects lands in one log. unreleased() names
    the objects whose count is not back at the host's own reference.

    Threads: build and destroy on one thread; the objects themselves may be
    called from any thread (see each).
*/
class ZuAaxStandInHost
{
public:
    struct Options
    {
        std::set<int> controller { 1, 2, 3 };
        std::set<int> pageTableFactory { 1, 2 };
        std::set<int> transport { 1, 2, 3 };
        std::set<int> automation { 1 };
        std::set<int> hostProcessorDelegate { 1, 2, 3 };
        std::set<int> hostServices { 1, 2, 3 };
        std::set<int> pageTable { 1, 2 };
        std::set<int> collection { 1 };
        std::set<int> effectDescriptor { 1, 2 };
        std::set<int> componentDescriptor { 1, 2, 3 };
        std::set<int> propertyMap { 1, 2, 3 };
        std::set<int> viewContainer { 1, 2 };
        bool componentFactory = true;
        /** The host describes itself (and so newer channel formats); its
            property maps find the description host through the host unknown. */
        bool descriptionHost = true;
    };

    ZuAaxStandInHost();
    explicit ZuAaxStandInHost (const Options& options);
    ~ZuAaxStandInHost();

    ZuAaxStandInHost (const ZuAaxStandInHost&) = delete;
    ZuAaxStandInHost& operator= (const ZuAaxStandInHost&) = delete;

    /** What the host hands the library. */
    IACFUnknown* unknown() const noexcept { return m_unknown->unknown(); }
    ZuAaxHostLog& log() noexcept { return m_log; }

    ZuAaxHostController* controller() const noexcept { return m_controller.get(); }
    ZuAaxHostTransport* transport() const noexcept { return m_transport.get(); }
    ZuAaxHostAutomation* automation() const noexcept { return m_automation.get(); }
    ZuAaxHostPageTableFactory* pageTableFactory() const noexcept { return m_pageTableFactory.get(); }
    ZuAaxHostProcessorDelegate* hostProcessorDelegate() const noexcept { return m_hostProcessorDelegate.get(); }
    ZuAaxHostDescriptionHost* descriptionHost() const noexcept { return m_descriptionHost.get(); }
    ZuAaxHostComponentFactory* componentFactory() const noexcept { return m_componentFactory.get(); }
    ZuAaxHostViewContainer& viewContainer() const noexcept { return *m_viewContainer; }

    /** Has the host unknown answer for object too (e.g. the instance's
        effect parameters, which the GUI and the host processor ask for). */
    void hold (IACFUnknown* object) { m_unknown->hold (object); }
    /** Stops answering for a held object (before the instance goes). */
    void drop (IACFUnknown* object) { m_unknown->drop (object); }

    /** "name (count)" for each object whose count is not 1, the host's own
        reference (made objects included; the view container left out). */
    std::vector<std::string> unreleased() const;

private:
    ZuAaxHostLog m_log;
    std::unique_ptr<ZuAaxHostViewContainer> m_viewContainer;
    ZuAaxHostPtr<ZuAaxHostDescriptionHost> m_descriptionHost;
    ZuAaxHostPtr<ZuAaxHostController> m_controller;
    ZuAaxHostPtr<ZuAaxHostTransport> m_transport;
    ZuAaxHostPtr<ZuAaxHostAutomation> m_automation;
    ZuAaxHostPtr<ZuAaxHostPageTableFactory> m_pageTableFactory;
    ZuAaxHostPtr<ZuAaxHostProcessorDelegate> m_hostProcessorDelegate;
    ZuAaxHostPtr<ZuAaxHostComponentFactory> m_componentFactory;
    ZuAaxHostPtr<ZuAaxHostUnknown> m_unknown;
};
