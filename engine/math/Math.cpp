/*
 * Implements the scalar, vector, quaternion and colour helpers on top of glm. The functions keep
 * no state between calls; SmoothDamp carries its velocity in a variable the caller owns and passes
 * back each time. Angle helpers wrap their differences through Repeat, and turns between opposite
 * vectors borrow an axis from AnyPerpendicular. Clamped quaternion blends limit t and forward to
 * the unclamped ones. Inputs too short to have a direction are caught by length tests before
 * dividing, and give zero, identity or a straight blend.
 */
#include "engine/math/Math.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

namespace {

// Double versions for Euler and EulerAngles, which work in double and round to float once at the
// end.
constexpr double kDeg2RadD = 3.14159265358979323846 / 180.0;
constexpr double kRad2DegD = 180.0 / 3.14159265358979323846;

// Wraps an angle in degrees into [0, 360), guarding against rounding up to exactly 360.
float WrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -90 stays -90 and needs a full turn added to become
    // 270.
    if (d < 0.0) d += 360.0;
    // The rounding case: -1e-9 becomes 359.999999999 in double but 360 as a float, which the next
    // line turns into 0.
    float f = static_cast<float>(d);
    if (f >= 360.f) f = 0.f;
    return f;
}

// Any unit vector perpendicular to v (v need not be normalised, but must not be zero).
Vector3 AnyPerpendicular(const Vector3& v) {
    Vector3 axis = glm::cross(Vec3::right, v);
    // If v lies along the right axis the first cross product vanishes. It cannot lie along up as
    // well, so the second one has a usable length. The callers pass unit vectors, which the fixed
    // threshold relies on.
    if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(Vec3::up, v);
    return glm::normalize(axis);
}

// Rotation matrix -> quaternion for an orthonormal basis given as columns.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    // The columns are where the x, y and z axes end up. quat_cast expects a pure rotation, so they
    // must be unit length and perpendicular; normalising removes the rounding left over.
    return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

} // namespace

// ---- Scalar helpers ------------------------------------------------------------------------
float Clamp(float value, float min, float max) {
    // The lower bound is tested first, so it wins for a low value even if min is above max. NaN
    // fails both tests and is returned as it is.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value) {
    return Clamp(value, 0.f, 1.f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    // Avoids dividing by zero. A range that runs downwards works: InverseLerp(10, 0, 2.5) is -7.5
    // / -10 = 0.75.
    if (a == b) return 0.f;
    return Clamp01((value - a) / (b - a));
}

float LerpAngle(float a, float b, float t) {
    // From 350 to 10 the difference of -340 wraps to 20, so t = 0.5 gives 360. The result is not
    // wrapped back into one turn.
    float delta = Repeat(b - a, 360.f);
    if (delta > 180.f) delta -= 360.f;
    return a + delta * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself avoids overshoot and gives an exact arrival. A negative maxDelta
    // fails this test and moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within one step the target is returned as given, even if it is whole turns away from
    // current. Otherwise the move heads for current + delta: from 350 towards 10 with a step of 5
    // gives 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.f);
    // The upper half of the turn becomes negative: 10 to 350 wraps to 340 and gives -20. Exactly
    // 180 stays positive.
    if (delta > 180.f) delta -= 360.f;
    return delta;
}

float Repeat(float t, float length) {
    // Written as a negated test so that a NaN length is caught too.
    if (!(length > 0.f)) return 0.f; // no period to wrap into
    // floor rounds down, so negative values wrap upwards: Repeat(-30, 360) is -30 + 360 = 330.
    float r = t - std::floor(t / length) * length;
    if (r < 0.f) r = 0.f;
    if (r >= length) r = 0.f; // rounding can land exactly on length
    return r;
}

float PingPong(float t, float length) {
    // One trip up and back takes 2 * length. With length 3, t = 4 gives 3 - |4 - 3| = 2.
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}

float Sign(float f) {
    return f >= 0.f ? 1.f : -1.f;
}

bool Approximately(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the larger value. The tiny floor is needed near zero: with a strict
    // comparison, 0 and 0 would otherwise not count as equal.
    return std::fabs(b - a) < std::max(1e-6f * scale, FLT_TRUE_MIN * 8.f);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of e^-x, the decay of the spring over this step.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);

    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by pulling the working target closer. With current 0, target 100, maxSpeed 10
    // and smoothTime 0.5, the change is capped at -5 and the spring aims at 5. The real target is
    // kept for the arrival test.
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;

    // Never pass the target: arriving means stopping there.
    if ((originalTarget - current > 0.f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.f;
    }
    return output;
}

// ---- Vectors -------------------------------------------------------------------------------
float Dot(const Vector3& a, const Vector3& b) {
    return glm::dot(a, b);
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(a, b);
}

float Magnitude(const Vector3& v) {
    return std::sqrt(glm::dot(v, v));
}

float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}

Vector3 Normalize(const Vector3& v) {
    float m = Magnitude(v);
    if (m < 1e-5f) return Vec3::zero;
    return v / m;
}

float Distance(const Vector3& a, const Vector3& b) {
    return Magnitude(a - b);
}

float Distance(const Vector2& a, const Vector2& b) {
    Vector2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

float Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < 1e-15f) return 0.f;
    // atan2 keeps full precision near 0 and 180 degrees, where acos of the dot does not.
    float sine = Magnitude(glm::cross(from, to));
    float cosine = glm::dot(from, to);
    // Sine and cosine both carry the product of the two lengths, which cancels in atan2, so the
    // inputs need not be normalised.
    return std::atan2(sine, cosine) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Positive when the cross product points along axis: forward to right about up is +90. A dot
    // of exactly zero counts as positive.
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Clamp01(t);
    float lengthA = Magnitude(a);
    float lengthB = Magnitude(b);
    // A vector this short has no reliable direction to turn, so the blend is a straight line.
    if (lengthA < 1e-5f || lengthB < 1e-5f) return LerpUnclamped(a, b, t);

    Vector3 dirA = a / lengthA;
    Vector3 dirB = b / lengthB;
    float angle = std::atan2(Magnitude(glm::cross(dirA, dirB)), glm::dot(dirA, dirB));
    Vector3 axis = glm::cross(dirA, dirB);
    // A vanishing cross product means the directions are parallel, and normalising it as an axis
    // would divide by nearly zero. The dot then tells same from opposite.
    if (glm::dot(axis, axis) < 1e-12f) {
        if (glm::dot(dirA, dirB) > 0.f) return LerpUnclamped(a, b, t); // same direction
        axis = AnyPerpendicular(dirA);                                 // opposite: any way round
    }
    Quaternion turn = glm::angleAxis(angle * t, glm::normalize(axis));
    // Direction and length are blended separately: halfway from (1, 0, 0) to (0, 2, 0) is turned
    // 45 degrees and has length 1.5.
    return (turn * dirA) * LerpUnclamped(lengthA, lengthB, t);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 delta = target - current;
    float distance = Magnitude(delta);
    // The zero-distance test guards the division below, which a negative step would otherwise
    // reach. A negative step moves away from the target.
    if (distance == 0.f || (maxDistanceDelta >= 0.f && distance <= maxDistanceDelta)) return target;
    return current + delta / distance * maxDistanceDelta;
}

// Turns the direction by at most maxRadiansDelta, in radians unlike the quaternion overload, and
// changes the length by its own separate limit.
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                      float maxMagnitudeDelta) {
    float lengthCurrent = Magnitude(current);
    float lengthTarget = Magnitude(target);
    if (lengthCurrent < 1e-5f || lengthTarget < 1e-5f)
        return MoveTowards(current, target, maxMagnitudeDelta);

    Vector3 dirCurrent = current / lengthCurrent;
    Vector3 dirTarget = target / lengthTarget;
    float angle =
        std::atan2(Magnitude(glm::cross(dirCurrent, dirTarget)), glm::dot(dirCurrent, dirTarget));
    float length = MoveTowards(lengthCurrent, lengthTarget, maxMagnitudeDelta);
    if (angle <= maxRadiansDelta) return dirTarget * length;

    Vector3 axis = glm::cross(dirCurrent, dirTarget);
    // Opposite directions define no turning axis, so a perpendicular one is picked.
    if (glm::dot(axis, axis) < 1e-12f) axis = AnyPerpendicular(dirCurrent);
    Quaternion turn = glm::angleAxis(maxRadiansDelta, glm::normalize(axis));
    return (turn * dirCurrent) * length;
}

// Follows the scalar version step by step, but limits the length of the change, so the speed cap
// holds for the whole vector and not for each component.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                   float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 clampedTarget = current - change;

    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = clampedTarget + (change + temp) * exp;

    // Never pass the target: arriving means stopping there.
    if (glm::dot(target - current, output - target) > 0.f) {
        output = target;
        currentVelocity = Vec3::zero;
    }
    return output;
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sqrLength = SqrMagnitude(onNormal);
    // Also stops the division by a vanishing length. ProjectOnPlane then returns v unchanged.
    if (sqrLength < FLT_EPSILON) return Vec3::zero;
    // Dividing by the squared length means onNormal need not be a unit vector.
    return onNormal * (glm::dot(v, onNormal) / sqrLength);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    // Needs a unit normal, since its length enters twice. (1, -1, 0) against up has a dot of -1
    // and becomes (1, 1, 0).
    return direction - 2.f * glm::dot(normal, direction) * normal;
}

Vector3 Scale(const Vector3& a, const Vector3& b) {
    return a * b;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sqrLength = SqrMagnitude(v);
    // Comparing squares saves the root for vectors that are short enough, and a zero vector never
    // reaches the division.
    if (sqrLength > maxLength * maxLength) return v / std::sqrt(sqrLength) * maxLength;
    return v;
}

bool ApproxEqual(const Vector3& a, const Vector3& b) {
    // The threshold is 1e-5 squared, to match the squared distance.
    return SqrMagnitude(a - b) < 1e-10f;
}

// ---- Quaternions ---------------------------------------------------------------------------
Quaternion Identity() {
    return Quaternion(1.f, 0.f, 0.f, 0.f);
}

// Each axis contributes a quaternion of half its angle. Euler(0, 90, 0) gives w and y of about
// 0.7071 and zero for the rest.
Quaternion Euler(float x, float y, float z) {
    // qy * qx * qz, worked out in double so exact angles give correctly rounded components.
    double hx = x * kDeg2RadD * 0.5, hy = y * kDeg2RadD * 0.5, hz = z * kDeg2RadD * 0.5;
    double cx = std::cos(hx), sx = std::sin(hx);
    double cy = std::cos(hy), sy = std::sin(hy);
    double cz = std::cos(hz), sz = std::sin(hz);
    // qy * qx = (cy*cx, cy*sx, sy*cx, -sy*sx)
    double w1 = cy * cx, x1 = cy * sx, y1 = sy * cx, z1 = -sy * sx;
    // (w1, x1, y1, z1) * (cz, 0, 0, sz)
    double w = w1 * cz - z1 * sz;
    double qx = x1 * cz + y1 * sz;
    double qy = y1 * cz - x1 * sz;
    double qz = z1 * cz + w1 * sz;
    return Quaternion(static_cast<float>(w), static_cast<float>(qx), static_cast<float>(qy),
                      static_cast<float>(qz));
}

Quaternion Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

// Pitch comes out between -90 and 90 before wrapping, so other angles may be returned than Euler
// was given, for the same rotation: (120, 0, 0) comes back as (60, 180, 180).
Vector3 EulerAngles(const Quaternion& q) {
    double w = q.w, x = q.x, y = q.y, z = q.z;
    double n = std::sqrt(w * w + x * x + y * y + z * z);
    if (n < 1e-12) return Vec3::zero;
    // The matrix entries below are valid only for a unit quaternion.
    w /= n, x /= n, y /= n, z /= n;

    // The entries of q's rotation matrix that are needed; R = Ry(Y) * Rx(X) * Rz(Z).
    double r00 = 1 - 2 * (y * y + z * z), r01 = 2 * (x * y - w * z), r02 = 2 * (x * z + w * y);
    double r12 = 2 * (y * z - w * x);
    double r20 = 2 * (x * z - w * y), r21 = 2 * (y * z + w * x), r22 = 1 - 2 * (x * x + y * y);

    // cos(X) is the length of (r02, r22); near zero (X = +-90) yaw and roll act about the same
    // axis, so the roll is taken as zero and the whole turn goes into the yaw.
    double cosX = std::sqrt(r02 * r02 + r22 * r22);
    double yaw;
    // r12 is -sin(X), so its sign tells +90 from -90, and the sign of r01 flips with it. At +90
    // only yaw minus roll can be recovered: Euler(90, 30, 10) comes back as about (90, 20, 0).
    if (cosX < 1e-5)
        yaw = (r12 < 0) ? std::atan2(r01, r00) : std::atan2(-r01, r00);
    else
        yaw = std::atan2(r02, r22);

    // Take the yaw off (M = Ry(-yaw) * R = Rx * Rz) and read pitch and roll from what is left,
    // so the three angles always rebuild R even when yaw was picked freely.
    double cy = std::cos(yaw), sy = std::sin(yaw);
    double m00 = cy * r00 - sy * r20;
    double m01 = cy * r01 - sy * r21;
    double m12 = r12;
    double m22 = sy * r02 + cy * r22;
    // With yaw removed, m12 is -sin(X), m22 is cos(X), m01 is -sin(Z) and m00 is cos(Z).
    double pitch = std::atan2(-m12, m22);
    double roll = std::atan2(-m01, m00);

    return Vector3(WrapDegrees(pitch * kRad2DegD), WrapDegrees(yaw * kRad2DegD),
                   WrapDegrees(roll * kRad2DegD));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float length = Magnitude(axis);
    if (length < 1e-6f) return Identity();
    // glm takes radians and expects a unit axis.
    return glm::angleAxis(degrees * kDeg2Rad, axis / length);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float length = Magnitude(forward);
    if (length < 1e-6f) return Identity();
    Vector3 f = forward / length;

    // up only chooses the roll. It need not be unit length or perpendicular to forward, which is
    // why r is normalised and the true up is rebuilt from f and r.
    Vector3 r = glm::cross(up, f);
    float rightLength = Magnitude(r);
    if (rightLength < 1e-6f) {
        // Looking along up (or up is zero): no roll is preferred, so take the shortest turn.
        return FromToRotation(Vec3::forward, f);
    }
    r /= rightLength;
    Vector3 u = glm::cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    float lengthFrom = Magnitude(from);
    float lengthTo = Magnitude(to);
    if (lengthFrom < 1e-6f || lengthTo < 1e-6f) return Identity();
    Vector3 a = from / lengthFrom;
    Vector3 b = to / lengthTo;
    float d = glm::dot(a, b);
    // For opposite vectors both 1 + d and the cross product vanish, leaving nothing to normalise.
    if (d <= -1.f + 1e-6f) {
        Vector3 axis = AnyPerpendicular(a);
        return Quaternion(0.f, axis.x, axis.y, axis.z); // half turn
    }
    // Half-angle form: exact for parallel vectors and stable for small turns.
    Vector3 c = glm::cross(a, b);
    // 1 + cos and sin of the angle stand in the same ratio as cos and sin of half of it, so
    // normalising yields the rotation without trigonometry. At 90 degrees, (1, axis) scales to
    // 0.7071 each.
    return glm::normalize(Quaternion(1.f + d, c.x, c.y, c.z));
}

Quaternion Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

Quaternion Normalize(const Quaternion& q) {
    float length = std::sqrt(glm::dot(q, q));
    if (length < 1e-12f) return Identity();
    return Quaternion(q.w / length, q.x / length, q.y / length, q.z / length);
}

float Dot(const Quaternion& a, const Quaternion& b) {
    return glm::dot(a, b);
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // Angle of the relative rotation, via atan2 for precision at small angles.
    Quaternion r = glm::conjugate(Normalize(a)) * Normalize(b);
    float vectorLength = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // q and -q are the same rotation, so the sign of w is dropped. That keeps the half angle
    // within 90 degrees and the result within 180.
    return 2.f * std::atan2(vectorLength, std::fabs(r.w)) * kRad2Deg;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion from = Normalize(a);
    Quaternion to = Normalize(b);
    float d = glm::dot(from, to);
    // Negating one quaternion keeps its rotation but makes the blend take the shorter way round.
    if (d < 0.f) {
        to = -to;
        d = -d;
    }
    // Reached when the rotations are less than about 3.6 degrees apart.
    if (d > 0.9995f) {
        // Nearly the same rotation: a normalised lerp is exact enough and avoids sin(0).
        return Normalize(from * (1.f - t) + to * t);
    }
    float theta = std::acos(std::min(d, 1.f));
    float s = std::sin(theta);
    float wa = std::sin((1.f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Normalize(from * wa + to * wb);
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Takes the shorter way as in SlerpUnclamped. The blend follows a straight line before
    // normalising, so the angle does not advance evenly with t.
    Quaternion to = glm::dot(a, b) < 0.f ? -b : b;
    return Normalize(a * (1.f - t) + to * t);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by a zero angle below.
    if (angle == 0.f) return to;
    // The step becomes a fraction of the angle: 30 of 90 degrees is t = 1/3. The cap at 1 stops at
    // the target.
    return SlerpUnclamped(from, to, std::min(1.f, maxDegreesDelta / angle));
}

Vector3 Rotate(const Quaternion& q, const Vector3& v) {
    return q * v;
}

bool ApproxEqual(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q equal. For unit quaternions the limit corresponds to about
    // 0.16 degrees of rotation.
    return std::fabs(glm::dot(a, b)) > 1.f - 1e-6f;
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // Normalised first because mat4_cast assumes a unit quaternion. Scaling the columns afterwards
    // equals rotation * scale, so the scale acts along the object's own axes.
    Matrix4x4 m = glm::mat4_cast(Normalize(rotation));
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.f);
    return m;
}

// ---- Colours -------------------------------------------------------------------------------
Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

bool ApproxEqual(const Color& a, const Color& b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // Squared distance over the four channels, alpha included, against 1e-5 squared.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

} // namespace engine
