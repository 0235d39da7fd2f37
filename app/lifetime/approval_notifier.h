#pragma once

namespace brimvale {

// Where approval requests of the connected computer are posted as desktop notifications. The
// assistant-app integration gives it its operations when it lands.
class ApprovalNotificationDelivery {
public:
    virtual ~ApprovalNotificationDelivery() = default;
};

// Posts the connected computer's approval requests; without a delivery nothing is posted.
class ApprovalNotifier {
public:
    ApprovalNotificationDelivery* delivery() const { return delivery_; }
    void setDelivery(ApprovalNotificationDelivery* delivery) { delivery_ = delivery; }

private:
    ApprovalNotificationDelivery* delivery_ = nullptr;
};

// Asks the connected computer for its list of app actions.
class AppActionsClient {
public:
    virtual ~AppActionsClient() = default;
    // Nothing without a connection, or while the previous request is at most 3 seconds old.
    virtual void requestActions() = 0;
};

class NullAppActionsClient : public AppActionsClient {
public:
    void requestActions() override {}
};

}  // namespace brimvale
