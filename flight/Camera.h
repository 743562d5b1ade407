#pragma once

#include "flight/Vec3.h"

struct Wing;

// The five named views. Their pictures follow one convention: from below and from above the nose is at
// the top of the picture, from the side the view is from the pilot's right with the nose to the right,
// from the front and from behind the top is up. From below the pilot's right is on the picture's left,
// as the drawing shows it from the front.
enum class FlightView { Below, Front, Side, Above, Behind };

// A camera orbiting a point of the wing. azimuth and elevation (radians) place the eye: azimuth 0 is
// behind the wing, pi/2 on the pilot's right, pi in front; elevation pi/2 straight above, -pi/2 straight
// below. The picture's up is the direction of rising elevation, so the views keep their conventions while
// the user orbits from them and nothing flips at the poles.
struct Camera {
    float azimuth = 0;
    float elevation = 0;
    float distance = 10; // metres from the target to the eye
    Vec3 target;
    float fieldOfView = 0.36f; // vertical, radians: long, as from the ground
    float minDistance = 1;
    float maxDistance = 100;

    Vec3 Eye() const;
    Vec3 Forward() const; // from the eye towards the target
    Vec3 Up() const;
    Vec3 Right() const;

    // Drags and arrow keys turn the eye around the target; the elevation stops at straight above and
    // straight below.
    void Orbit(float deltaAzimuth, float deltaElevation);
    // factor < 1 comes closer; the distance stays between minDistance and maxDistance.
    void Zoom(float factor);
};

// The camera of a named view, its distance chosen so that the wing with its lines and risers fills
// most of a picture of this width over height; Home returns to it.
Camera CameraFor(FlightView view, const Wing &wing, float aspect);
