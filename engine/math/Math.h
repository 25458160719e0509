#pragma once
// The engine's math conventions, on glm.
//
//   Space      left-handed, +Y up, +Z forward, +X right. Angles are in degrees.
//   Rotations  quaternions; Euler(x, y, z) applies z first, then x, then y (roll, pitch, yaw).
//   Equality   vectors are "equal" when closer than 1e-5; rotations when |dot| > 1 - 1e-6.
//   Floats     32-bit everywhere: the game's timings and sums (the unlock bar's steps) depend on
//   it.
//
// Sections: types and constants · scalar helpers · vectors · quaternions · colours.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/mat4x4.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace engine {

// ---- Types and constants -------------------------------------------------------------------
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat; // glm stores (x, y, z, w); construct with Quaternion(w, x, y, z)
using Matrix4x4 = glm::mat4;

namespace Vec3 {
inline constexpr Vector3 zero{0.f, 0.f, 0.f};
inline constexpr Vector3 one{1.f, 1.f, 1.f};
inline constexpr Vector3 up{0.f, 1.f, 0.f};
inline constexpr Vector3 down{0.f, -1.f, 0.f};
inline constexpr Vector3 forward{0.f, 0.f, 1.f};
inline constexpr Vector3 back{0.f, 0.f, -1.f};
inline constexpr Vector3 right{1.f, 0.f, 0.f};
inline constexpr Vector3 left{-1.f, 0.f, 0.f};
} // namespace Vec3

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// ---- Scalar helpers ------------------------------------------------------------------------
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t); // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value); // clamped to [0, 1]; 0 when a == b
float LerpAngle(float a, float b, float t);       // shortest way round, t clamped
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float DeltaAngle(float current, float target); // in (-180, 180]
float Repeat(float t, float length);           // t wrapped into [0, length)
float PingPong(float t, float length);
float Sign(float f); // 1 for f >= 0, else -1
bool Approximately(float a, float b);
// Critically damped spring towards target; currentVelocity is the caller's state.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);

// ---- Vectors -------------------------------------------------------------------------------
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b); // Cross(up, forward) == right
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
Vector3 Normalize(const Vector3& v); // zero for vectors shorter than 1e-5
float Distance(const Vector3& a, const Vector3& b);
float Distance(const Vector2& a, const Vector2& b);
float Angle(const Vector3& from, const Vector3& to); // unsigned degrees, 0..180
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t); // t clamped to [0, 1]
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector3 Slerp(const Vector3& a, const Vector3& b, float t); // direction and length, t clamped
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                      float maxMagnitudeDelta);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                   float smoothTime, float maxSpeed, float deltaTime);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Reflect(const Vector3& direction, const Vector3& normal);
Vector3 Scale(const Vector3& a, const Vector3& b);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
bool ApproxEqual(const Vector3& a, const Vector3& b); // distance below 1e-5

// ---- Quaternions ---------------------------------------------------------------------------
Quaternion Identity();
Quaternion Euler(float x, float y, float z); // degrees; z, then x, then y
Quaternion Euler(const Vector3& degrees);
Vector3 EulerAngles(const Quaternion& q); // each component in [0, 360)
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up); // identity for zero
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Inverse(const Quaternion& q);
Quaternion Normalize(const Quaternion& q);
float Dot(const Quaternion& a, const Quaternion& b);
float Angle(const Quaternion& a, const Quaternion& b);               // degrees, 0..180
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t); // t clamped, shortest path
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t); // normalised lerp, clamped
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
Vector3 Rotate(const Quaternion& q, const Vector3& v);      // same as q * v
bool ApproxEqual(const Quaternion& a, const Quaternion& b); // |dot| > 1 - 1e-6

// Translation * rotation * scale.
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
// Inline: the UI and physics apply them to every rectangle corner and collider each frame.
inline Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p) {
    const Vector4 r = m * Vector4(p, 1.f);
    if (r.w != 0.f && r.w != 1.f) return Vector3(r) / r.w;
    return Vector3(r);
}
inline Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v) {
    return Vector3(m * Vector4(v, 0.f));
}

// ---- Colours -------------------------------------------------------------------------------
struct Color {
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;

    static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color blue() { return {0.f, 0.f, 1.f, 1.f}; }
    static constexpr Color yellow() { return {1.f, 0.92156863f, 0.015686275f, 1.f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }
    static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }

    friend bool operator==(const Color&, const Color&) = default;
};
Color Lerp(const Color& a, const Color& b, float t); // t clamped
bool ApproxEqual(const Color& a, const Color& b);

} // namespace engine
