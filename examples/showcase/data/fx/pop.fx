# An orb's pop: thirty-six sparks thrown out at once, once, slowing down, shrinking and fading
# from white to gold within half a second.
(generator
  (set gfx/particles) (sprite spark)
  (particle_limit 36)
  (looped 0)
  (burst [0 36] [0.6 0])
  (starting_direction 0 0 360)
  (starting_velocity 0 200 420)
  (radial_acceleration 300 500)
  (particle_alpha [0 1] [0.55 0])
  (particle_scale [0 1.1] [0.55 0.3])
  (particle_color [0 1 0.95 0.7] [0.25 1 0.75 0.3] [0.55 1 0.4 0.1])
  (blending add))
