#include "flight/Camera.h"

#include "flight/Wing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Of the picture's height and width, what the wing may take in a named view.
constexpr float kFill = 0.9f;

} // namespace

Vec3 Camera::Eye() const
{
    return target - Forward() * distance;
}

Vec3 Camera::Forward() const
{
    const float c = std::cos(elevation);
    return -Vec3{c * std::sin(azimuth), std::sin(elevation), c * std::cos(azimuth)};
}

Vec3 Camera::Up() const
{
    const float s = std::sin(elevation);
    return {-s * std::sin(azimuth), std::cos(elevation), -s * std::cos(azimuth)};
}

Vec3 Camera::Right() const
{
    return Cross(Forward(), Up());
}

void Camera::Orbit(float deltaAzimuth, float deltaElevation)
{
    azimuth = std::remainder(azimuth + deltaAzimuth, 2 * kPi);
    elevation = std::clamp(elevation + deltaElevation, -kPi / 2, kPi / 2);
}

void Camera::Zoom(float factor)
{
    if (factor > 0)
        distance = std::clamp(distance * factor, minDistance, maxDistance);
}

Camera CameraFor(FlightView view, const Wing &wing, float aspect)
{
    Camera camera;
    switch (view) {
    case FlightView::Below:
        camera.azimuth = kPi;
        camera.elevation = -kPi / 2;
        break;
    case FlightView::Front:
        camera.azimuth = kPi;
        camera.elevation = -0.3f;
        break;
    case FlightView::Side:
        camera.azimuth = kPi / 2;
        camera.elevation = -0.05f;
        break;
    case FlightView::Above:
        camera.azimuth = 0;
        camera.elevation = kPi / 2;
        break;
    case FlightView::Behind:
        camera.azimuth = 0;
        camera.elevation = 0.17f;
        break;
    }
    if (wing.points.empty())
        return camera;
    // Centre the target on the extent the view sees, then step back until every point is inside.
    const Vec3 right = camera.Right(), up = camera.Up(), forward = camera.Forward();
    float low[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float high[3] = {-low[0], -low[1], -low[2]};
    for (const Vec3 p : wing.points) {
        const float v[3] = {Dot(p, right), Dot(p, up), Dot(p, forward)};
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], v[k]);
            high[k] = std::max(high[k], v[k]);
        }
    }
    camera.target =
        right * ((low[0] + high[0]) / 2) + up * ((low[1] + high[1]) / 2) + forward * ((low[2] + high[2]) / 2);
    const float tanY = std::tan(camera.fieldOfView / 2) * kFill;
    const float tanX = tanY * std::max(aspect, 0.1f);
    float distance = 0;
    for (const Vec3 p : wing.points) {
        const Vec3 d = p - camera.target;
        const float nearer = Dot(d, forward); // towards the eye is negative
        distance = std::max(distance, std::abs(Dot(d, right)) / tanX - nearer);
        distance = std::max(distance, std::abs(Dot(d, up)) / tanY - nearer);
    }
    camera.distance = distance;
    const float size = std::max(wing.span, wing.lineLength);
    camera.minDistance = 0.6f * size;
    camera.maxDistance = 12 * size;
    return camera;
}
